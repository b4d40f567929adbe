// The start-up floor: a plain dialog of one label and one button, run modally. The driver ends
// it after its first frame, as it ends sorvane (firstframe.cpp).
// With SORVANE_FLOOR_SIZE=WxH it is fixed at that pixel size, so that a comparison can tell the
// cost of a larger window's pixel buffer from the cost of what a program puts in it.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Floor"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("谱仪参数计算"), &dialog));
  layout->addWidget(new QPushButton(QStringLiteral("计算"), &dialog));
  int width = 0, height = 0;
  if (const char* size = std::getenv("SORVANE_FLOOR_SIZE");
      size != nullptr && std::sscanf(size, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
    dialog.setFixedSize(width, height);
  }
  return dialog.exec();
}
