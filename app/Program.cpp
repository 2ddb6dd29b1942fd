/*
 * Takes one run from start to end: the application is initialized before its form is created.
 */
#include "app/Program.h"

#include "app/Application.h"
#include "app/Texts.h"

namespace quellar {

int RunProgram(Platform& platform) {
  TApplication application(platform);
  application.Initialize();
  application.Title = texts::kTitle;
  application.CreateForm();
  application.Run();
  return 0;
}

}  // namespace quellar
