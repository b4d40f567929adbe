// A minimal dialog: a caption, one label and one button, run modally.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Floor"));
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("谱仪参数计算"), &dialog));
  layout->addWidget(new QPushButton(QStringLiteral("计算"), &dialog));
  return dialog.exec();
}
