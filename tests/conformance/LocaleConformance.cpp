/*
 * Holds a Locale backend to the text order and file-name folding that Windows gives a user of code
 * page 936. The fixture makes a new locale for each test from the factory parameter, so these
 * checks run only for backends that instantiate the suite. The first test pins CompareText with
 * explicit pairs, the second holds SortKey to whatever CompareText answers, and the third checks
 * FileNameKey on its own. Non-ASCII inputs are spelled as code page 936 bytes.
 */
#include "Conformance.h"

namespace quellar::conformance {
namespace {

// One expectation: `first` sorts strictly before `second`, so names that tie do not belong in this
// table.
struct Ordered {
  const char* why;
  std::string first, second;
};

// The picture list is sorted this way, and a draw picks by position in it.
TEST_P(LocaleConformance, SortsFileNamesAsTheWordSortDoes) {
  // In the first pair the hyphen is passed over, so "ab" meets "ac" and b comes first. A plain
  // byte comparison would reverse it, since "-" (0x2D) is below "b" (0x62).
  const Ordered pairs[] = {
      {"hyphens count only between otherwise equal names", "ab.jpg", "a-c.jpg"},
      {"so do apostrophes", "ab.jpg", "a'c.jpg"},
      {"a name without the hyphen first", "coop.jpg", "co-op.jpg"},
      {"letter case does not count", "a.jpg", "B.jpg"},
      {"nor does it the other way", "A.jpg", "b.jpg"},
      {"the dot before any digit", "a.jpg", "a1.jpg"},
      {"a blank before the dot", "a 1.jpg", "a.jpg"},
      {"digits one by one, not as numbers", "10.jpg", "9.jpg"},
      {"symbols before digits", "a_b.jpg", "a1.jpg"},
      {"symbols before letters", "~a.jpg", "a.jpg"},
      {"digits before letters", "9.jpg", "a.jpg"},
      // The symbols common in file names, in Windows' order, before digits.
      {"\"&\" before \"(\"", "photo&1.jpg", "photo(1).jpg"},
      {"\"(\" before \")\"", "photo(1).jpg", "photo)1.jpg"},
      {"\")\" before \"[\"", "photo)1.jpg", "photo[1].jpg"},
      {"\"[\" before \"]\"", "photo[1].jpg", "photo]1.jpg"},
      {"\"]\" before \"+\"", "photo]1.jpg", "photo+1.jpg"},
      {"\"+\" before digits", "photo+1.jpg", "photo1.jpg"},
      {"a blank before \"(\"", "photo (2).jpg", "photo(1).jpg"},
      {"\"-\" passed over, so the blank after it counts", "photo - copy.jpg", "photo (1).jpg"},
      {"\"-\" passed over, so the digit after it counts", "photo(1).jpg", "photo-1.jpg"},
      // Digits against letters, in either case and at any place.
      {"a digit before an upper-case letter", "9.jpg", "A.jpg"},
      {"a digit before a letter inside the name", "photo9.jpg", "photoa.jpg"},
      {"a year before a word", "2024 trip.jpg", "beach.jpg"},
      {"latin letters before Chinese characters", "z.jpg", "\xCE\xD2.jpg"},
      {"a Chinese name after an upper-case one", "Z.jpg", "\xCD\xBC\xC6\xAC.jpg"},
  };
  for (const Ordered& p : pairs) {
    SCOPED_TRACE(p.why);
    EXPECT_LT(locale->CompareText(p.first, p.second), 0) << p.first << " < " << p.second;
    // Asking the other way round catches a comparison that answers negative whatever the order of
    // its arguments.
    EXPECT_GT(locale->CompareText(p.second, p.first), 0) << p.second << " > " << p.first;
  }
  EXPECT_EQ(locale->CompareText("Sea.JPG", "sea.jpg"), 0);
}

// Comparisons promise only a sign, not a size, so both results are reduced to -1, 0 or 1 before
// they are matched: -7 gives 0 - 1 = -1.
int Sign(int value) { return (value > 0) - (value < 0); }

// A long list is sorted by keys; its order must be the comparison's.
TEST_P(LocaleConformance, SortKeysOrderAsTheComparisonDoes) {
  // "Sea.JPG" and "sea.jpg" are both here because they compare equal, so their keys must be equal
  // too.
  const std::string texts[] = {
      "a.jpg",         "a\\z.jpg",       "a\\broken.jpg", "b\\a.jpg",      "ab.jpg",         "a-c.jpg",
      "co-op.jpg",     "coop.jpg",       "Sea.JPG",       "sea.jpg",       "2024\\07\\x.jpg", "2024 trip\\x.jpg",
      "photo (1).jpg", "photo-1.jpg",    "photo(1).jpg",  "10.jpg",        "9.jpg",          "\xCD\xBC\\a.jpg",
      "Z.jpg",         "ALESUN~1\\a.jpg", "IMG_0001.JPG",  "Trip\\IMG_0001.JPG",
  };
  for (const std::string& a : texts) {
    // Runs over the whole list again, so each pair is tried in both orders and each text against
    // itself.
    for (const std::string& b : texts) {
      EXPECT_EQ(Sign(locale->SortKey(a).compare(locale->SortKey(b))), Sign(locale->CompareText(a, b)))
          << a << " against " << b;
    }
  }
}

// The list of pictures left out names them as the file system would.
TEST_P(LocaleConformance, FileNameKeysFoldCaseAsTheFileSystemDoes) {
  const struct {
    const char* why;
    std::string a, b;
    bool same;
  } pairs[] = {
      {"Latin letters", "Sea.JPG", "sEA.jpg", true},
      {"full-width letters: ＳＥＡ and ｓｅａ", "\xA3\xD3\xA3\xC5\xA3\xC1", "\xA3\xF3\xA3\xE5\xA3\xE1", true},
      {"Cyrillic: Д and д", "\xA7\xA5.jpg", "\xA7\xD5.jpg", true},
      {"Greek: Ω and ω", "\xA6\xB8.jpg", "\xA6\xD8.jpg", true},
      {"a full-width letter is not its Latin one", "\xA3\xD3.jpg", "S.jpg", false},
      {"other letters", "a.jpg", "b.jpg", false},
      {"a blank is kept", "a .jpg", "a.jpg", false},
  };
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.why);
    // Rows with `same` false catch a key that folds too much, such as full-width S (A3 D3) into
    // Latin S.
    EXPECT_EQ(locale->FileNameKey(p.a) == locale->FileNameKey(p.b), p.same);
  }
  // In UTF-8: 海边\SEA.JPG
  EXPECT_EQ(locale->FileNameKey("\xBA\xA3\xB1\xDF\\sea.jpg"), "\xE6\xB5\xB7\xE8\xBE\xB9\\SEA.JPG");
}

}  // namespace
}  // namespace quellar::conformance
