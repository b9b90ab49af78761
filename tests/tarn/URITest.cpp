#include "tarn/URI.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using tarn::CURI;

TEST(URITest, ParsesEveryComponent) {
    const auto uri = CURI::Parse(L"http://user:pw@example.com:8080/a/b%20c?x=1&y=2#frag");
    EXPECT_EQ(uri->GetScheme(), L"http");
    EXPECT_EQ(uri->GetUserInfo(), L"user:pw");
    EXPECT_EQ(uri->GetHost(), L"example.com");
    EXPECT_EQ(uri->GetPort(), L"8080");
    EXPECT_EQ(uri->GetPath(), L"/a/b%20c");
    EXPECT_EQ(uri->GetUnescapedPath(), L"/a/b c");
    EXPECT_EQ(uri->GetQuery(), L"x=1&y=2");
    EXPECT_EQ(uri->GetFragment(), L"frag");
    EXPECT_TRUE(uri->HasScheme() && uri->HasAuthority() && uri->HasUserInfo() && uri->HasPort());
    EXPECT_EQ(uri->GetText(), L"http://user:pw@example.com:8080/a/b%20c?x=1&y=2#frag");
}

TEST(URITest, EmptyAndAbsentComponentsDiffer) {
    const auto file = CURI::Parse(L"file:///C:/dir/a.txt");
    EXPECT_TRUE(file->HasAuthority());
    EXPECT_EQ(file->GetHost(), L"");
    EXPECT_EQ(file->GetPath(), L"/C:/dir/a.txt");

    const auto relative = CURI::Parse(L"dir/a.txt");
    EXPECT_FALSE(relative->HasScheme());
    EXPECT_FALSE(relative->HasAuthority());
    EXPECT_EQ(relative->GetPath(), L"dir/a.txt");

    const auto emptyQuery = CURI::Parse(L"http://h/p?#");
    EXPECT_TRUE(emptyQuery->HasQuery());
    EXPECT_TRUE(emptyQuery->HasFragment());
    EXPECT_EQ(emptyQuery->GetQuery(), L"");
    EXPECT_FALSE(CURI::Parse(L"http://h/p")->HasQuery());
}

TEST(URITest, MailtoStaysUnchanged) {
    for (const wchar_t* text : {L"mailto:info@example.com",
                                L"mailto:a.b+c@example.org?subject=Hallo%20Welt&body=x",
                                L"mailto:J%C3%BCrgen@example.de"}) {
        const auto uri = CURI::Parse(text);
        EXPECT_EQ(uri->GetScheme(), L"mailto");
        EXPECT_FALSE(uri->HasAuthority());
        EXPECT_EQ(uri->GetText(), text);
    }
    EXPECT_EQ(CURI::Parse(L"mailto:info@example.com")->GetPath(), L"info@example.com");
    EXPECT_EQ(CURI::Parse(L"mailto:J%C3%BCrgen@example.de")->GetDisplayText(),
              L"mailto:J\u00fcrgen@example.de");
}

TEST(URITest, SchemeNeedsItsColonBeforeAnyPathCharacter) {
    EXPECT_FALSE(CURI::Parse(L"a/b:c")->HasScheme());
    EXPECT_FALSE(CURI::Parse(L"?x:y")->HasScheme());
    EXPECT_FALSE(CURI::Parse(L"1abc:x")->HasScheme());
    EXPECT_EQ(CURI::Parse(L"C:/dir")->GetScheme(), L"C");
}

TEST(URITest, AuthorityEdgeForms) {
    const auto twoAts = CURI::Parse(L"ftp://a@b@host/x");
    EXPECT_EQ(twoAts->GetUserInfo(), L"a@b");
    EXPECT_EQ(twoAts->GetHost(), L"host");
    const auto ipv6 = CURI::Parse(L"http://[::1]:8080/");
    EXPECT_EQ(ipv6->GetHost(), L"[::1]");
    EXPECT_EQ(ipv6->GetPort(), L"8080");
    const auto noPath = CURI::Parse(L"http://example.com");
    EXPECT_EQ(noPath->GetHost(), L"example.com");
    EXPECT_EQ(noPath->GetPath(), L"");
}

// RFC 2396, appendix C: references against http://a/b/c/d;p?q, as the merged path that
// section 5.2 step 6 normalises ("/b/c/" + reference).
TEST(URITest, NormalisesTheRfc2396Examples) {
    const std::vector<std::pair<std::wstring, std::wstring>> cases = {
        {L"g", L"http://a/b/c/g"},          {L"./g", L"http://a/b/c/g"},
        {L"g/", L"http://a/b/c/g/"},        {L".", L"http://a/b/c/"},
        {L"./", L"http://a/b/c/"},          {L"..", L"http://a/b/"},
        {L"../", L"http://a/b/"},           {L"../g", L"http://a/b/g"},
        {L"../..", L"http://a/"},           {L"../../", L"http://a/"},
        {L"../../g", L"http://a/g"},        {L"../../../g", L"http://a/../g"},
        {L"../../../../g", L"http://a/../../g"},
        {L"g.", L"http://a/b/c/g."},        {L".g", L"http://a/b/c/.g"},
        {L"g..", L"http://a/b/c/g.."},      {L"..g", L"http://a/b/c/..g"},
        {L"./../g", L"http://a/b/g"},       {L"./g/.", L"http://a/b/c/g/"},
        {L"g/./h", L"http://a/b/c/g/h"},    {L"g/../h", L"http://a/b/c/h"},
        {L"g;x=1/./y", L"http://a/b/c/g;x=1/y"},
        {L"g;x=1/../y", L"http://a/b/c/y"},
    };
    for (const auto& [reference, expected] : cases) {
        CURI::Components components;
        components.scheme = L"http";
        components.host = L"a";
        components.path = L"/b/c/" + reference;
        EXPECT_EQ(CURI::Build(components)->GetText(), expected) << reference;
    }
    EXPECT_EQ(CURI::NormalizePath(L"a/./b/../c"), L"a/c");
    EXPECT_EQ(CURI::NormalizePath(L"a/.."), L"");
    EXPECT_EQ(CURI::NormalizePath(L".."), L"..");
    EXPECT_EQ(CURI::NormalizePath(L"../x/../y"), L"../y");
}

TEST(URITest, BuildingEscapesEachComponentWithItsOwnSet) {
    CURI::Components components;
    components.scheme = L"http";
    components.userInfo = L"me:p w@";
    components.host = L"example.com";
    components.port = L"81";
    components.path = L"a b/\u00e4;x=1/100%";
    components.query = L"q=a b&r=/?@";
    components.fragment = L"top#2";
    const auto uri = CURI::Build(components);
    EXPECT_EQ(uri->GetText(),
              L"http://me:p%20w%40@example.com:81/a%20b/%C3%A4;x=1/100%25?q=a%20b&r=/?@#top%232");
    EXPECT_EQ(uri->GetUnescapedPath(), L"/a b/\u00e4;x=1/100%");
    EXPECT_EQ(uri->GetUnescapedUserInfo(), L"me:p w@");
    EXPECT_EQ(uri->GetUnescapedFragment(), L"top#2");
    // Parsing the built text gives the same components back.
    const auto again = CURI::Parse(uri->GetText());
    EXPECT_EQ(again->GetUnescapedQuery(), L"q=a b&r=/?@");
    EXPECT_EQ(again->GetPort(), L"81");
}

TEST(URITest, RelativePathWithAColonStaysRelative) {
    CURI::Components components;
    components.path = L"a:b/c:d";
    const auto uri = CURI::Build(components);
    EXPECT_EQ(uri->GetText(), L"a%3Ab/c:d");
    EXPECT_FALSE(CURI::Parse(uri->GetText())->HasScheme());
    EXPECT_EQ(CURI::Parse(uri->GetText())->GetUnescapedPath(), L"a:b/c:d");
}

TEST(URITest, BuildingMailAddresses) {
    CURI::Components components;
    components.scheme = L"mailto";
    components.path = L"info@example.com";
    components.query = L"subject=Menu question";
    EXPECT_EQ(CURI::Build(components)->GetText(),
              L"mailto:info@example.com?subject=Menu%20question");
}

TEST(URITest, FileForms) {
    const auto drive = CURI::FromFilePath(L"C:\\Program Files\\menu\\a.txt");
    EXPECT_EQ(drive->GetText(), L"file:///C:/Program%20Files/menu/a.txt");
    EXPECT_TRUE(drive->IsFile());
    EXPECT_EQ(drive->GetUnescapedPath(), L"/C:/Program Files/menu/a.txt");
    const auto posix = CURI::FromFilePath(L"/media/cdrom/start.exe");
    EXPECT_EQ(posix->GetText(), L"file:///media/cdrom/start.exe");
    EXPECT_EQ(posix->GetDisplayText(), L"/media/cdrom/start.exe");
    const auto unc = CURI::FromFilePath(L"/share/x.doc", L"server");
    EXPECT_EQ(unc->GetText(), L"file://server/share/x.doc");
    EXPECT_TRUE(CURI::Parse(L"FILE:///x")->IsFile());
}

TEST(URITest, BrokenEscapesAreKeptAsTheyStand) {
    EXPECT_EQ(CURI::Unescape(L"100%"), L"100%");
    EXPECT_EQ(CURI::Unescape(L"%4"), L"%4");
    EXPECT_EQ(CURI::Unescape(L"%zz%41"), L"%zzA");
    EXPECT_EQ(CURI::Unescape(L"%E4"), L"\u00e4");  // not UTF-8: taken as Latin-1
    EXPECT_EQ(CURI::Unescape(L"%C3%A4"), L"\u00e4");
}

}  // namespace
