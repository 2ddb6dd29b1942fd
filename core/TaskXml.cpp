#include "core/TaskXml.h"


namespace quellar {

// One pass over the input, so the "&" of an entity just written is not escaped again: "a&<"
// becomes "a&amp;&lt;". Going byte by byte cannot split a CP936 character, because trail bytes
// start at 0x40, above all five reserved characters.
std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string DailyTaskXml(const DailyTaskValues& values) {
  const std::string sid = XmlEscaped(values.userSid);
  // A standard user may register a session trigger only for themselves, and
  // only with their SID named. The midnight trigger's start lies in the past, so
  // the first midnight already counts; StartWhenAvailable catches one slept through.
  // Both battery settings default to true, which would leave a laptop's picture alone.
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
         "  <Triggers>\n"
         "    <SessionStateChangeTrigger>\n"
         "      <StateChange>SessionUnlock</StateChange>\n"
         "      <UserId>" + sid + "</UserId>\n"
         "    </SessionStateChangeTrigger>\n"
         "    <CalendarTrigger>\n"
         "      <StartBoundary>2000-01-01T00:00:00</StartBoundary>\n" +
         (values.hourly ? std::string("      <Repetition>\n"
                                      "        <Interval>") + kHourlyInterval + "</Interval>\n"
                                      "        <Duration>P1D</Duration>\n"
                                      "      </Repetition>\n"
                        : std::string()) +
         "      <ScheduleByDay>\n"
         "        <DaysInterval>1</DaysInterval>\n"
         "      </ScheduleByDay>\n"
         "    </CalendarTrigger>\n"
         "  </Triggers>\n"
         "  <Principals>\n"
         "    <Principal id=\"Author\">\n"
         "      <UserId>" + sid + "</UserId>\n"
         "      <LogonType>InteractiveToken</LogonType>\n"
         "      <RunLevel>LeastPrivilege</RunLevel>\n"
         "    </Principal>\n"
         "  </Principals>\n"
         "  <Settings>\n"
         "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
         "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
         "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
         "    <StartWhenAvailable>true</StartWhenAvailable>\n"
         "    <Enabled>true</Enabled>\n"
         "    <ExecutionTimeLimit>PT5M</ExecutionTimeLimit>\n"
         "  </Settings>\n"
         "  <Actions Context=\"Author\">\n"
         "    <Exec>\n"
         "      <Command>" + XmlEscaped(values.command) + "</Command>\n"
         "      <Arguments>" + XmlEscaped(values.arguments) + "</Arguments>\n"
         "    </Exec>\n"
         "  </Actions>\n"
         "</Task>\n";
}

namespace {

// The named entity at `text[at]` ('&') and how many bytes it takes; 0 when
// there is none.
size_t Entity(const std::string& text, size_t at, char& character) {
  // Each name includes its closing ";", so none is the beginning of another and the table's order
  // does not matter.
  static const struct {
    const char* name;
    char character;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed) {
    const size_t length = std::char_traits<char>::length(named.name);
    // compare stops at the end of the text, so a cut-off "&am" matches nothing; `character` is
    // then left as it was.
    if (text.compare(at, length, named.name) == 0) {
      character = named.character;
      return length;
    }
  }
  return 0;
}

}  // namespace

// A missing element, a missing closing tag and an empty element all give an empty string, so the
// caller cannot tell them apart. The closing tag taken is the first after the opening one, so an
// element nested in another of the same name would end the text early.
std::string XmlElementText(const std::string& xml, const std::string& name) {
  const std::string open = "<" + name + ">";
  const size_t start = xml.find(open);
  if (start == std::string::npos) return std::string();
  const size_t begin = start + open.size();
  const size_t end = xml.find("</" + name + ">", begin);
  if (end == std::string::npos) return std::string();
  std::string text;
  for (size_t at = begin; at < end;) {
    char character = 0;
    // Anything else that starts with "&", such as the numeric "&#38;", is copied as it stands.
    const size_t length = xml[at] == '&' ? Entity(xml, at, character) : 0;
    if (length > 0 && at + length <= end) {
      text += character;
      // Stepping over the whole entity keeps its result from being read again: "&amp;lt;" gives
      // "&lt;", not "<".
      at += length;
    } else {
      text += xml[at++];
    }
  }
  return text;
}

}  // namespace quellar
