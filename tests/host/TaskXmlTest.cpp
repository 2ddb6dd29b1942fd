/*
 * Checks the scheduled task definition as plain text, in both directions. DailyTaskXml builds it
 * from a user id, a program path, an argument and an optional hourly flag, and is compared with a
 * complete literal; XmlEscaped is then tried alone. XmlElementText reads a value back, first from
 * small hand-made snippets and then from a generated definition, so writer and reader are held to
 * the same escaping.
 */
#include "core/TaskXml.h"

#include <gtest/gtest.h>

namespace quellar {
namespace {

// A folder with a blank, "&", "'" and Chinese characters (我的 图片, CP936 bytes).
const std::string kAwkwardExe = "C:\\Tom & Jerry's \xCE\xD2\xB5\xC4 \xCD\xBC\xC6\xAC\\Quellar.exe";

TEST(TaskXml, HoldsEachValueEscapedOnceInTheWholeDefinition) {
  // The whole text is compared, so a change in indentation, element order or line ends fails too.
  // The user id is expected twice, in the unlock trigger and in the principal.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
      "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
      "  <Triggers>\n"
      "    <SessionStateChangeTrigger>\n"
      "      <StateChange>SessionUnlock</StateChange>\n"
      "      <UserId>S-1-5-21-1-2-3-1001</UserId>\n"
      "    </SessionStateChangeTrigger>\n"
      "    <CalendarTrigger>\n"
      "      <StartBoundary>2000-01-01T00:00:00</StartBoundary>\n"
      "      <ScheduleByDay>\n"
      "        <DaysInterval>1</DaysInterval>\n"
      "      </ScheduleByDay>\n"
      "    </CalendarTrigger>\n"
      "  </Triggers>\n"
      "  <Principals>\n"
      "    <Principal id=\"Author\">\n"
      "      <UserId>S-1-5-21-1-2-3-1001</UserId>\n"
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
      "      <Command>C:\\Tom &amp; Jerry&apos;s \xCE\xD2\xB5\xC4 \xCD\xBC\xC6\xAC\\Quellar.exe</Command>\n"
      "      <Arguments>/daily</Arguments>\n"
      "    </Exec>\n"
      "  </Actions>\n"
      "</Task>\n";
  EXPECT_EQ(DailyTaskXml({"S-1-5-21-1-2-3-1001", kAwkwardExe, "/daily"}), expected);

  // Every hour: the midnight trigger repeats for a day, and nothing else differs.
  std::string hourly = expected;
  // Must match its line in the expected text exactly, newline included: the result of find is not
  // checked, and npos plus the size would wrap round to an offset near the start.
  const std::string start = "      <StartBoundary>2000-01-01T00:00:00</StartBoundary>\n";
  hourly.insert(hourly.find(start) + start.size(),
                "      <Repetition>\n"
                "        <Interval>PT1H</Interval>\n"
                "        <Duration>P1D</Duration>\n"
                "      </Repetition>\n");
  // The fourth value asks for the hourly form; the call above leaves it out and expects no
  // Repetition element.
  EXPECT_EQ(DailyTaskXml({"S-1-5-21-1-2-3-1001", kAwkwardExe, "/daily", true}), hourly);
}

TEST(TaskXml, EscapesTheFiveReservedCharactersAndNothingElse) {
  // Text that already looks escaped is escaped again: the final "&amp;" becomes "&amp;amp;", so
  // one unescaping gives back exactly what went in. The two CP936 bytes pass through unchanged.
  EXPECT_EQ(XmlEscaped("a&b<c>d\"e'f \xCE\xD2&amp;"), "a&amp;b&lt;c&gt;d&quot;e&apos;f \xCE\xD2&amp;amp;");
}

struct ElementCase {
  const char* name;
  std::string xml;
  std::string text;
};

// Resolving once means "&amp;amp;" yields "&amp;" and not "&". "<CommandLine>" begins with the
// same letters as "<Command>", so the name has to match up to its closing bracket.
const ElementCase kElementCases[] = {
    {"the first of its name", "<a><Command>x</Command><Command>y</Command></a>", "x"},
    {"entities resolved once", "<Command>C:\\A &amp;amp; B&apos;s &lt;&gt;&quot;</Command>", "C:\\A &amp; B's <>\""},
    {"an unknown entity kept as it is", "<Command>a&nbsp;b&</Command>", "a&nbsp;b&"},
    {"a longer name is another element", "<CommandLine>x</CommandLine>", ""},
    {"unclosed", "<Command>x", ""},
    {"missing", "<Task/>", ""},
};

TEST(TaskXml, ReadsAnElementsTextBack) {
  for (const ElementCase& c : kElementCases) {
    SCOPED_TRACE(c.name);
    // An empty result covers both a missing and an unclosed element; the text alone does not tell
    // them apart.
    EXPECT_EQ(XmlElementText(c.xml, "Command"), c.text);
  }
  // What the definition holds comes back as it went in.
  const std::string xml = DailyTaskXml({"S-1", kAwkwardExe, "/daily"});
  EXPECT_EQ(XmlElementText(xml, "Command"), kAwkwardExe);
  EXPECT_EQ(XmlElementText(xml, "Arguments"), "/daily");
}

}  // namespace
}  // namespace quellar
