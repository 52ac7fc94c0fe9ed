/*
 * Tests the URL map. It parses patterns into literal and wildcard pieces, ranks them by
 * specificity, and matches URLs to them to create objects. Objects come from registered classes'
 * selector-named initialisers or from a target object's method. The map also dispatches fragments,
 * reports navigation modes and transitions, keeps shared objects weakly by URL text, and builds
 * URLs back from object properties. The fixture registers the test classes by name in the shared
 * ClassRegistry during SetUp and removes them in TearDown, so each test gets a fresh map and
 * zeroed counters. The open and matched helpers wrap objectForURL.
 */
#include "uitoolkit/ui/TTURLMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "uitoolkit/ui/TTURLLiteral.h"
#include "uitoolkit/ui/TTURLWildcard.h"

namespace tt_url_map_test {

using platform::Class;
using platform::ClassRegistry;
using platform::Object;
using platform::Ref;
using platform::Value;

// A screen opened by URL: records what its initialiser was given.
class PhotoScreen : public Object {
public:
    // The constructor counter lets tests tell a kept shared object from a newly made one.
    PhotoScreen() { ++made; }
    bool initWithPhotoId(int photoId) {
        id = photoId;
        return true;
    }
    bool initWithPhotoIdSizeQuery(int photoId, std::string sizeText, Value::Dictionary q) {
        id = photoId;
        size = std::move(sizeText);
        query = std::move(q);
        return true;
    }
    bool initWithNameCount(std::string nameText, int countValue) {
        name = std::move(nameText);
        count = countValue;
        return true;
    }
    bool initWithNavigatorURLQuery(std::string urlText, Value::Dictionary q) {
        url = std::move(urlText);
        query = std::move(q);
        return true;
    }
    bool init() {
        plainInit = true;
        return true;
    }
    // Returns itself only when the flag is set, so dispatchURL's result can be checked both with
    // and without a value.
    Ref<Object> showItem(int item) {
        shownItem = item;
        return showReturnsSelf ? Ref<Object>(this) : nullptr;
    }
    void refresh() { ++refreshed; }

    static int made;
    int id = -1, count = -1, shownItem = -1, refreshed = 0;
    bool plainInit = false, showReturnsSelf = false;
    std::string size, name, url;
    Value::Dictionary query;
};
int PhotoScreen::made = 0;

// Gets one URL piece as each kind of argument.
class Typed : public Object {
public:
    // Takes one parameter of each kind (string, bool, int, long long, float, double). It stores
    // them in a dictionary so a whole case compares as one Value.
    bool initWithO(std::string o, bool b, int i, long long q, float f, double d) {
        got = Value::Dictionary{{"o", o}, {"b", b}, {"i", i}, {"q", q}, {"f", f}, {"d", d}};
        return true;
    }
    Value::Dictionary got;
};

// A plain object that makes things for URLs through an operation of its own.
class Calculator : public Object {
public:
    // Makes a screen whose id is the square truncated to int: 1.5 gives 2.25, which becomes 2.
    Ref<Object> square(double x) {
        auto v = platform::make<PhotoScreen>();
        v->id = static_cast<int>(x * x);
        return v;
    }
};

// Exposes name and age as registered properties, so a pattern can read them through a chain such
// as owner.name.
class Person : public Object {
public:
    std::string name() const { return name_; }
    int age() const { return age_; }
    std::string name_;
    int age_ = 0;
};

// Covers each property kind a generated URL must format: string, object, int, bool and double.
class Album : public Object {
public:
    std::string title() const { return title_; }
    Person* owner() const { return owner_.get(); }
    int count() const { return count_; }
    bool isPublic() const { return public_; }
    double rating() const { return rating_; }
    std::string title_;
    Ref<Person> owner_;
    int count_ = 0;
    bool public_ = false;
    double rating_ = 0;
};
// Adds nothing of its own; it is registered with Album as its superclass so URL generators can be
// found through that parent.
class PhotoAlbum : public Album {};

class AlbumScreen : public Object {
public:
    bool initWithTitle(std::string t) {
        title = std::move(t);
        return true;
    }
    std::string title;
};

class TTURLMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhotoScreen::made = 0;
        ClassRegistry& r = ClassRegistry::shared();
        // The selector strings carry one colon per argument. The map uses them to pair wildcards
        // with parameters and to count arguments.
        photo = r.define<PhotoScreen>("TUMPhotoScreen")
                    .initializer("initWithPhotoId:", &PhotoScreen::initWithPhotoId)
                    .initializer("initWithPhotoId:size:query:", &PhotoScreen::initWithPhotoIdSizeQuery)
                    .initializer("initWithName:count:", &PhotoScreen::initWithNameCount)
                    .initializer("initWithNavigatorURL:query:", &PhotoScreen::initWithNavigatorURLQuery)
                    .initializer("init", &PhotoScreen::init)
                    .method("showItem:", &PhotoScreen::showItem)
                    .method("refresh", &PhotoScreen::refresh)
                    .get();
        typed = r.define<Typed>("TUMTyped").initializer("o:b:i:q:f:d:", &Typed::initWithO).get();
        calculator = r.define<Calculator>("TUMCalculator").method("square:", &Calculator::square).get();
        person =
            r.define<Person>("TUMPerson").property("name", &Person::name).property("age", &Person::age).get();
        album = r.define<Album>("TUMAlbum")
                    .property("title", &Album::title)
                    .property("owner", &Album::owner)
                    .property("count", &Album::count)
                    .property("isPublic", &Album::isPublic)
                    .property("rating", &Album::rating)
                    .get();
        // Passing album as the parent makes TUMPhotoAlbum a subclass in the registry.
        photoAlbum = r.define<PhotoAlbum>("TUMPhotoAlbum", album).get();
        albumScreen = r.define<AlbumScreen>("TUMAlbumScreen")
                          .initializer("initWithTitle:", &AlbumScreen::initWithTitle)
                          .get();
        map = platform::make<TTURLMap>();
    }
    void TearDown() override {
        // The map is released first, so its patterns, which hold these Class pointers, are gone
        // before the classes leave the registry.
        map = nullptr;
        for (const char* name : {"TUMPhotoScreen", "TUMTyped", "TUMCalculator", "TUMPerson", "TUMAlbum",
                                 "TUMPhotoAlbum", "TUMAlbumScreen"})
            ClassRegistry::shared().remove(name);
        PhotoScreen::made = 0;
    }

    template <class T> Ref<T> open(const std::string& url, const Value::Dictionary* query = nullptr) {
        Ref<Object> o = map->objectForURL(url, query);
        // Gives a null Ref when nothing was made or the object is of another type.
        return Ref<T>(dynamic_cast<T*>(o.get()));
    }
    // The URL text of the pattern that takes `url`, "" for none.
    std::string matched(const std::string& url) {
        TTURLNavigatorPattern* pattern = nullptr;
        // The out-parameter receives the pattern that took the URL, if any.
        map->objectForURL(url, nullptr, &pattern);
        return pattern ? pattern->URL() : "";
    }

    Class *photo = nullptr, *typed = nullptr, *calculator = nullptr, *person = nullptr, *album = nullptr,
          *photoAlbum = nullptr, *albumScreen = nullptr;
    Ref<TTURLMap> map;
};

TEST(TTURLPatternTest, PiecesParseAsWildcardsOrLiterals) {
    struct Case {
        const char* text;
        bool wildcard;
        const char* name;
        int specificity;
    } cases[] = {
        {"()", true, "", 1},
        {"(id:)", true, "id", 1},
        {"(id)", true, "id", 1},
        {"(a.b)", true, "a.b", 1},
        {"(:)", true, ":", 1},
        {"(", false, "(", 2},
        {"photos", false, "photos", 2},
        {")", false, ")", 2},
        {"(x", false, "(x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto pattern = platform::make<TTURLPattern>();
        Ref<TTURLPatternText> piece = pattern->parseText(c.text);
        EXPECT_EQ(pattern->specificity(), c.specificity);
        if (c.wildcard) {
            auto* w = dynamic_cast<TTURLWildcard*>(piece.get());
            ASSERT_TRUE(w);
            EXPECT_EQ(w->name(), c.name);
            EXPECT_EQ(w->argIndex(), TTURLWildcard::kNotFound);
            EXPECT_TRUE(w->match("anything"));
        } else {
            auto* l = dynamic_cast<TTURLLiteral*>(piece.get());
            ASSERT_TRUE(l);
            EXPECT_EQ(l->name(), c.name);
            EXPECT_TRUE(l->match(c.name));
            EXPECT_FALSE(l->match(std::string(c.name) + "x"));
        }
    }
}

TEST(TTURLPatternTest, TypeCodesGiveArgumentKinds) {
    std::string codes = "BcCiIsSlLqQfd@v:";
    // 'B' gives 2; 'c', 'C', 'i', 'I', 's', 'S', 'l' and 'L' give 3; 'q' and 'Q' give 4; 'f' gives
    // 5; 'd' gives 6; and '@', 'v' and ':' give 1.
    int kinds[] = {2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 5, 6, 1, 1, 1};
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(TTConvertArgumentType(codes[i]), kinds[i]) << codes[i];
}

TEST_F(TTURLMapTest, AWildcardPatternMatchesOneComponentExactly) {
    map->fromToViewController("tt://photos/(initWithPhotoId:)", photo);
    TTURLNavigatorPattern* pattern = nullptr;
    map->objectForURL("tt://photos/17", nullptr, &pattern);
    ASSERT_TRUE(pattern);
    // The literal host "photos" scores 2 and the wildcard 1, for 3. The wildcard's name becomes
    // the selector, with one argument.
    EXPECT_EQ(pattern->specificity(), 3);
    EXPECT_EQ(pattern->selector(), "initWithPhotoId:");
    EXPECT_EQ(pattern->argumentCount(), 1);

    struct Case {
        const char* url;
        bool matches;
    } cases[] = {
        {"tt://photos/17", true},     {"tt://photos/17/", true},   {"tt://photos", false},
        {"tt://photos/", false},      {"tt://photos/17/x", false}, {"tt://albums/17", false},
        {"other://photos/17", false}, {"tt://photos/17#f", false}, {"tt:photos/17", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<platform::URL> url = platform::URL::make(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(pattern->matchURL(url.get()), c.matches);
    }
    Ref<PhotoScreen> screen = open<PhotoScreen>("tt://photos/17");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->id, 17);
    // An extra path component leaves no pattern, so nothing is made.
    EXPECT_FALSE(map->objectForURL("tt://photos/17/x"));
}

TEST_F(TTURLMapTest, TheMoreSpecificPatternWinsInEitherOrder) {
    for (bool literalFirst : {false, true}) {
        SCOPED_TRACE(literalFirst);
        map = platform::make<TTURLMap>();
        if (literalFirst) map->fromToViewController("tt://a/x", photo);
        map->fromToViewController("tt://a/(b)", photo);
        if (!literalFirst) map->fromToViewController("tt://a/x", photo);
        EXPECT_EQ(matched("tt://a/x"), "tt://a/x");
        EXPECT_EQ(matched("tt://a/y"), "tt://a/(b)");
        // A later registration is sorted in before the next lookup.
        map->fromToViewController("tt://(host)/y", photo);
        map->fromToViewController("tt://a/y", photo);
        EXPECT_EQ(matched("tt://a/y"), "tt://a/y");
        EXPECT_EQ(matched("tt://b/y"), "tt://(host)/y");
    }
}

TEST_F(TTURLMapTest, FragmentsMatchOnlyFragmentPatterns) {
    map->fromToViewController("tt://list", photo);
    map->fromToViewController("tt://list#(showItem:)", photo);
    EXPECT_EQ(matched("tt://list"), "tt://list");
    // The fragment pattern is not an object pattern, and the plain one does not take a fragment.
    EXPECT_EQ(matched("tt://list#3"), "");

    auto list = open<PhotoScreen>("tt://list");
    ASSERT_TRUE(list);
    // The fragment pattern calls showItem: on the given target with 3, converted to int, and
    // returns whatever showItem returns.
    EXPECT_FALSE(map->dispatchURL("tt://list#3", list.get(), nullptr));
    EXPECT_EQ(list->shownItem, 3);
    list->showReturnsSelf = true;
    EXPECT_EQ(map->dispatchURL("tt://list#4", list.get(), nullptr).get(), list.get());
    EXPECT_EQ(list->shownItem, 4);

    // Without a fragment pattern for the URL, the target's operation named like the fragment runs.
    EXPECT_FALSE(map->dispatchURL("tt://other#refresh", list.get(), nullptr));
    EXPECT_EQ(list->refreshed, 1);
    map->dispatchURL("tt://other#nothing", list.get(), nullptr);
    map->dispatchURL("tt://other", list.get(), nullptr);
    EXPECT_EQ(list->refreshed, 1);
}

TEST_F(TTURLMapTest, WildcardTextIsConvertedToEachArgumentKind) {
    // Each wildcard is paired by position with the matching parameter of the "o:b:i:q:f:d:"
    // initialiser.
    map->fromToViewController("tt://typed/(o)/(b)/(i)/(q)/(f)/(d)", typed);
    struct Case {
        const char* url;
        Value::Dictionary got;
    } cases[] = {
        {"tt://typed/7/7/7/7/7/7", {{"o", "7"}, {"b", true}, {"i", 7}, {"q", 7}, {"f", 7.0}, {"d", 7.0}}},
        {"tt://typed/2.5/no/2.5/8589934592/2.5/-0.125",
         {{"o", "2.5"}, {"b", false}, {"i", 2}, {"q", 8589934592LL}, {"f", 2.5}, {"d", -0.125}}},
        {"tt://typed/a%20b/0/x/x/x/x",
         {{"o", "a b"}, {"b", false}, {"i", 0}, {"q", 0}, {"f", 0.0}, {"d", 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<Typed> t = open<Typed>(c.url);
        ASSERT_TRUE(t);
        EXPECT_EQ(Value(t->got), Value(c.got));
    }
}

TEST_F(TTURLMapTest, UnknownQueryKeysReachOnlyTheTrailingDictionary) {
    // No operation is named by the wildcards alone, so "query" is added to the names.
    map->fromToViewController("tt://photos/(initWithPhotoId:)?size=(size)", photo);
    Value::Dictionary given{{"from", "caller"}};
    Ref<PhotoScreen> s = open<PhotoScreen>("tt://photos/5?size=big&extra=a%26b", &given);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 5);
    EXPECT_EQ(s->size, "big");
    EXPECT_EQ(Value(s->query), Value(Value::Dictionary{{"from", "caller"}, {"extra", "a&b"}}));

    // Every argument bound: nothing more is passed.
    map->fromToViewController("tt://one/(initWithPhotoId:)", photo);
    // initWithPhotoId: has no spare slot, so the extra query key is dropped.
    s = open<PhotoScreen>("tt://one/6?extra=1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->id, 6);

    // An argument left unbound that takes no object gets no dictionary.
    platform::LogCapture log;
    // The wildcard "other" names no parameter, so count: stays unbound. Being an int it gets 0,
    // and no dictionary is tried, so nothing is logged.
    map->fromToViewController("tt://named/(initWithName:)/(other)", photo, "initWithName:count:");
    s = open<PhotoScreen>("tt://named/n/o?extra=1");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "n");
    EXPECT_EQ(s->count, 0);
    EXPECT_FALSE(log.contains("cannot take"));
}

TEST_F(TTURLMapTest, TargetsAndSelectors) {
    // An object target is called on; without a selector it makes nothing.
    auto calc = platform::make<Calculator>();
    // For an object target the selector is called on that object, with the wildcard text converted
    // to its double parameter.
    map->from("tt://square/(square)", calc.get(), "square:");
    map->from("tt://calc", calc.get());
    Ref<PhotoScreen> squared = open<PhotoScreen>("tt://square/1.5");
    ASSERT_TRUE(squared);
    EXPECT_EQ(squared->id, 2);
    // With no selector the pattern still matches but makes nothing.
    EXPECT_FALSE(map->objectForURL("tt://calc"));
    EXPECT_EQ(matched("tt://calc"), "tt://calc");

    // No operation named by the wildcards: the instance gets the plain initialiser. A selector given that
    // the class does not answer makes nothing.
    map->fromToViewController("tt://plain/(nothing)", photo);
    // The named selector is not registered for the class, so the lookup yields nothing.
    map->fromToViewController("tt://wrong", photo, "initWithNothing:");
    Ref<PhotoScreen> plain = open<PhotoScreen>("tt://plain/1");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->plainInit);
    EXPECT_EQ(plain->id, -1);
    EXPECT_FALSE(map->objectForURL("tt://wrong"));

    // The universal pattern takes what nothing else does, with the URL and query.
    map->fromToViewController("*", photo);
    Value::Dictionary given{{"k", 1}};
    Ref<PhotoScreen> any = open<PhotoScreen>("tt://nowhere/x?y=1", &given);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->url, "tt://nowhere/x?y=1");
    EXPECT_EQ(Value(any->query), Value(given));
    EXPECT_EQ(map->navigationModeForURL("http://example.com/"), TTNavigationModeCreate);
}

TEST_F(TTURLMapTest, ModesTransitionsAndURLClasses) {
    // The trailing number is the transition that transitionForURL reports; patterns given none
    // report 0.
    map->fromToViewController("tt://create", photo, 1);
    map->fromToSharedViewController("tt://share", photo);
    map->fromToModalViewController("tt://modal", photo, 3);
    map->from("app://object", photo);
    struct Case {
        const char* url;
        int mode, transition;
    } cases[] = {
        {"tt://create", TTNavigationModeCreate, 1},
        {"tt://share", TTNavigationModeShare, 0},
        {"tt://modal", TTNavigationModeModal, 3},
        {"app://object", TTNavigationModeNone, 0},
        {"http://example.com/page", TTNavigationModeExternal, 0},
        {"tt://unknown", TTNavigationModeExternal, 0},
        {"http://maps.google.com/?q=park", TTNavigationModeExternal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(map->navigationModeForURL(c.url), c.mode);
        EXPECT_EQ(map->transitionForURL(c.url), c.transition);
    }

    struct URLCase {
        const char* url;
        bool web, external, app;
    } urls[] = {
        {"HTTP://example.com", true, false, false},
        {"ftps://h/f", true, false, false},
        {"data://h/x", true, false, false},
        {"tt://create", false, false, false},
        {"http://itunes.apple.com/app", true, true, true},
        {"https://phobos.apple.com/x", true, true, true},
        {"http://maps.google.com/", true, true, true},
        {"mailto://someone", false, false, false},
    };
    for (const URLCase& c : urls) {
        SCOPED_TRACE(c.url);
        Ref<platform::URL> url = platform::URL::make(c.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(map->isWebURL(url.get()), c.web);
        EXPECT_EQ(map->isExternalURL(url.get()), c.external);
        EXPECT_EQ(map->isAppURL(url.get()), c.app);
    }
    // Only schemes that have a registered pattern are supported, so http is not, even though it is
    // a web scheme.
    EXPECT_TRUE(map->isSchemeSupported("tt"));
    EXPECT_TRUE(map->isSchemeSupported("app"));
    EXPECT_FALSE(map->isSchemeSupported("http"));
    EXPECT_FALSE(map->isSchemeSupported(""));
}

TEST_F(TTURLMapTest, SharedObjectsAreKeptByExactURLWhileTheyLive) {
    map->fromToSharedViewController("tt://a", photo);
    Ref<Object> a = map->objectForURL("tt://a");
    // Shared objects are keyed by the exact URL text, so the query variant is a second object;
    // made reaches 2.
    Ref<Object> withQuery = map->objectForURL("tt://a?x=1");
    ASSERT_TRUE(a && withQuery);
    EXPECT_NE(a.get(), withQuery.get());
    EXPECT_EQ(map->objectForURL("tt://a").get(), a.get());
    EXPECT_EQ(PhotoScreen::made, 2);
    EXPECT_EQ(map->objectCount(), 2u);

    // Asking for the pattern answers the kept object too.
    TTURLNavigatorPattern* pattern = nullptr;
    EXPECT_EQ(map->objectForURL("tt://a", nullptr, &pattern).get(), a.get());
    EXPECT_TRUE(pattern);

    // The map does not keep a shared object alive; the next lookup makes it anew.
    a = nullptr;
    EXPECT_EQ(map->objectCount(), 1u);
    EXPECT_TRUE(map->objectForURL("tt://a"));
    EXPECT_EQ(PhotoScreen::made, 3);

    // Objects set by hand; removal of the object alone, then of the pattern too.
    auto mine = platform::make<PhotoScreen>();
    // An object set by hand is returned for that exact URL until it is removed.
    map->setObject(mine.get(), "tt://a");
    EXPECT_EQ(map->objectForURL("tt://a").get(), mine.get());
    map->removeObjectForURL("tt://a");
    EXPECT_NE(map->objectForURL("tt://a").get(), mine.get());
    // Removing the pattern itself leaves nothing to match, so the URL becomes External.
    map->removeURL("tt://a");
    EXPECT_FALSE(map->objectForURL("tt://a"));
    EXPECT_EQ(map->navigationModeForURL("tt://a"), TTNavigationModeExternal);
    map->removeAllObjects();
    EXPECT_EQ(map->objectCount(), 0u);
}

TEST_F(TTURLMapTest, GeneratedURLsReadPropertiesThroughTheNearestSuperclass) {
    map->fromToURL(album,
                   "tt://album/(title)?by=(owner.name)&age=(owner.age)&n=(count)&p=(isPublic)&r=(rating)");
    map->fromNameToURL(album, "short", "tt://a/(count)");
    auto owner = platform::make<Person>();
    owner->name_ = "Ann";
    owner->age_ = 41;
    auto pics = platform::make<PhotoAlbum>();
    pics->title_ = "trip";
    pics->owner_ = owner;
    pics->count_ = 12;
    pics->public_ = true;
    pics->rating_ = 4.5;
    EXPECT_EQ(map->URLForObject(pics.get()), "tt://album/trip?by=Ann&age=41&n=12&p=1&r=4.500000");
    EXPECT_EQ(map->URLForObject(pics.get(), "short"), "tt://a/12");
    // An unknown generator name, or a class with no generator on itself or any superclass, gives
    // an empty string.
    EXPECT_EQ(map->URLForObject(pics.get(), "long"), "");
    EXPECT_EQ(map->URLForObject(owner.get()), "");

    // A subclass's own generator comes first.
    map->fromToURL(photoAlbum, "tt://pics/(title)");
    // The generator registered on PhotoAlbum is found before the one on its Album parent.
    EXPECT_EQ(map->URLForObject(pics.get()), "tt://pics/trip");
}

TEST_F(TTURLMapTest, NavigatorPatternsCanReadPropertiesToo) {
    auto pattern = platform::make<TTURLNavigatorPattern>();
    // The calls must come in this order: target and mode, URL text, compilation into pieces, then
    // property analysis, which sets the wildcard kinds from the target's properties.
    pattern->initWithTarget(album, TTNavigationModeCreate);
    pattern->setURL("tt://album/(count)/(owner.age)?t=(title)");
    pattern->compileURL();
    pattern->analyzeProperties();
    auto a = platform::make<Album>();
    a->count_ = 3;
    a->title_ = "t";
    a->owner_ = platform::make<Person>();
    a->owner_->age_ = 9;
    // path()[0] is the literal host "album", so the wildcards sit at indexes 1 and 2.
    auto* count = dynamic_cast<TTURLWildcard*>(pattern->path()[1].get());
    auto* age = dynamic_cast<TTURLWildcard*>(pattern->path()[2].get());
    ASSERT_TRUE(count && age);
    EXPECT_EQ(count->argType(), TTURLArgumentTypeInteger);
    // A chain keeps its kind undetermined: the last link finds it.
    EXPECT_EQ(age->argType(), TTURLArgumentTypeNone);
    EXPECT_EQ(count->convertPropertyOfObject(a.get()), "3");
    EXPECT_EQ(age->convertPropertyOfObject(a.get()), "9");
    EXPECT_EQ(pattern->queryComponent("t")->convertPropertyOfObject(a.get()), "t");
    // An object without the property, or a link that answers nothing, reads as nothing.
    EXPECT_EQ(count->convertPropertyOfObject(a->owner_.get()), "");
    a->owner_ = nullptr;
    EXPECT_EQ(age->convertPropertyOfObject(a.get()), "");
}

TEST_F(TTURLMapTest, GeneratedValuesReadBackUnchanged) {
    map->fromToURL(album, "tt://album/(title)?by=(owner.name)");
    map->fromToViewController("tt://album/(initWithTitle:)", albumScreen);
    // The texts hold characters that would otherwise split a path or start a query or fragment.
    // They must be percent-encoded on the way out and decoded on the way in.
    for (const char* text : {"a/b c", "x?y&z=1#%;+", "plain"}) {
        SCOPED_TRACE(text);
        auto a = platform::make<Album>();
        a->title_ = text;
        a->owner_ = platform::make<Person>();
        a->owner_->name_ = text;
        std::string url = map->URLForObject(a.get());
        Ref<platform::URL> parsed = platform::URL::make(url);
        ASSERT_TRUE(parsed) << url;
        // Two path components means the slash in "a/b c" did not split the title.
        EXPECT_EQ(parsed->pathComponents().size(), 2u);
        Ref<AlbumScreen> screen = open<AlbumScreen>(url);
        ASSERT_TRUE(screen) << url;
        EXPECT_EQ(screen->title, text);
    }
}

} // namespace tt_url_map_test
