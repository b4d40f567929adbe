/*
 * Registers the resources, then returns AfxWinMain's result as the exit code.
 */
#include "app/resources.h"
#include "platform/app.h"

int main(int argc, char** argv) {
  sorvane::app::RegisterResources();
  return sorvane::platform::AfxWinMain(argc, argv);
}
