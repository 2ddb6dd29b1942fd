// A task's definition as the Task Scheduler hands it back, which anyone who may
// change the user's tasks writes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "core/TaskXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string xml(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"Command", "Arguments"}) {
    const std::string text = quellar::XmlElementText(xml, name);
    // Entities only ever shorten the text between the tags.
    FUZZ_CHECK(text.size() <= xml.size());
    // What the program writes reads back as it was.
    FUZZ_CHECK(quellar::XmlElementText(std::string("<") + name + ">" + quellar::XmlEscaped(xml) + "</" + name + ">",
                                       name) == xml);
  }
  return 0;
}
