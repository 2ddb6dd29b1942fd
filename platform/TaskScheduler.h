#pragma once
#include <string>

namespace quellar {

enum class TaskStatus { Ok, NotFound, Refused };

// The Task Scheduler's root folder, as the user who runs the program. Texts are
// the code page's bytes. Throws nothing.
class TaskScheduler {
 public:
  virtual ~TaskScheduler() = default;
  // The definition of the task `name` as XML; NotFound when there is no such
  // task; Refused when the Task Scheduler cannot be asked (its service off,
  // access denied, none at all). `xml` is not touched unless Ok.
  virtual TaskStatus ReadTask(const std::string& name, std::string& xml) = 0;
  // Creates or replaces the task `name` from `xml`, to run as the user, in their
  // own session, while they are logged on.
  virtual TaskStatus RegisterTask(const std::string& name, const std::string& xml) = 0;
  virtual TaskStatus DeleteTask(const std::string& name) = 0;
};

}  // namespace quellar
