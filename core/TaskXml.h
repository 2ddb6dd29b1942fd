#pragma once
#include <string>

namespace quellar {

// What a user's own Task Scheduler task needs from the program. Texts are the
// code page's bytes.
struct DailyTaskValues {
  std::string userSid;
  std::string command;  // the full path of the executable the task starts
  std::string arguments;
  // The midnight trigger repeats every hour, all day.
  bool hourly = false;
};

// The repetition's interval of an hourly task, as the definition writes it.
constexpr const char* kHourlyInterval = "PT1H";

// The task's definition for the Task Scheduler's XML reader: started at the
// user's unlock and every day at midnight (or at the first wake after it), in the
// user's own session, on battery too; with `hourly`, the midnight trigger
// repeats every hour for a day. Declared UTF-16: it is handed over as wide text.
std::string DailyTaskXml(const DailyTaskValues& values);

// `text` with the five characters that XML reserves replaced by their entities.
std::string XmlEscaped(const std::string& text);

// The text of the first element `name` in `xml`, its named entities resolved; empty
// when there is none.
std::string XmlElementText(const std::string& xml, const std::string& name);

}  // namespace quellar
