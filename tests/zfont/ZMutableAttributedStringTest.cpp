/*
 * Runs a seeded random sequence of edits on one ZMutableAttributedString and, in step with it, on
 * a plain per-UTF-16-unit model. RandomEdits supplies every choice: ranges, keys, values,
 * attribute sets and short attributed pieces, each paired with its model. replaceModel mirrors
 * edits on the model. After every step, expectMatches checks the characters, the attributes at
 * each index with their effective range, and that the runs are normalised.
 */
#include "external/zfont/ZMutableAttributedString.h"

#include <gtest/gtest.h>

#include <random>

namespace z_mutable_attributed_string_test {

using platform::Range;
using platform::Ref;
using platform::Value;
using Attributes = ZAttributedString::Attributes;

// The plain model: one character and its attributes per UTF-16 unit.
struct Cell {
    char16_t c;
    Attributes attributes;
};
using Model = std::vector<Cell>;

class RandomEdits {
public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {}

    // Uniform in [0, n-1]. Every caller passes n of at least 1, since n = 0 would wrap to the
    // largest size_t.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    // The location may equal length, and the range never runs past the end. For example, with
    // length 4 and location 4 the length is below(1) = 0, an empty range at the end.
    Range range(size_t length) {
        size_t location = below(length + 1);
        return Range{location, below(length - location + 1)};
    }
    // Only the keys "a", "b" and "c" are used, so edits often hit keys already present.
    std::string key() { return std::string(1, char('a' + below(3))); }
    Value value() {
        switch (below(3)) {
        case 0:
            return Value(1);
        case 1:
            return Value(2);
        default:
            return Value("x");
        }
    }
    // Draws 0 to 2 keys, so the result is often empty. An empty dictionary is a valid set of
    // attributes.
    Attributes attributes() {
        Attributes a;
        for (size_t n = below(3); n > 0; --n)
            a.set(key(), value());
        return a;
    }
    // A short attributed string built by edits, and its model.
    std::pair<Ref<ZAttributedString>, Model> piece() {
        // The length is 0 to 4. An empty piece skips setAttributes because range(0) can only give
        // {0, 0}.
        size_t length = below(5);
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += char('A' + below(26));
        auto s = platform::make<ZMutableAttributedString>();
        Attributes base = attributes();
        s->initWithString(text, base);
        Model m;
        for (char ch : text)
            m.push_back({char16_t(ch), base});
        if (length > 0) {
            Range r = range(length);
            Attributes a = attributes();
            s->setAttributes(a, r);
            for (size_t i = r.location; i < maxRange(r); ++i)
                m[i].attributes = a;
        }
        return {s, m};
    }

private:
    std::mt19937 rng_;
};

// Erases and then inserts at the same location, matching replaceCharactersInRange. A zero-length
// range makes this an insertion.
void replaceModel(Model& m, Range r, const Model& with) {
    m.erase(m.begin() + long(r.location), m.begin() + long(maxRange(r)));
    m.insert(m.begin() + long(r.location), with.begin(), with.end());
}

// The string matches the model character by character, and its runs are normalised: the first at 0,
// starts rising strictly, none empty, no two neighbours equal.
void expectMatches(const ZAttributedString* s, const Model& m) {
    ASSERT_EQ(s->length(), m.size());
    const auto& runs = s->attributes();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0]->index(), 0u);
    for (size_t i = 1; i < runs.size(); ++i) {
        EXPECT_LT(runs[i - 1]->index(), runs[i]->index());
        EXPECT_LT(runs[i]->index(), m.size());
        // Two neighbouring runs with equal attributes should have been merged.
        EXPECT_FALSE(runs[i - 1]->attributes() == runs[i]->attributes()) << "equal neighbours at " << i;
    }
    for (size_t i = 0; i < m.size(); ++i) {
        ASSERT_EQ(s->utf16String()[i], m[i].c);
        Range effective;
        ASSERT_EQ(s->attributesAtIndex(i, &effective), m[i].attributes) << "at " << i;
        // Normalised runs are exactly the stretches of equal attributes.
        size_t from = i, to = i + 1;
        while (from > 0 && m[from - 1].attributes == m[i].attributes)
            --from;
        while (to < m.size() && m[to].attributes == m[i].attributes)
            ++to;
        ASSERT_EQ(effective, (Range{from, to - from})) << "at " << i;
    }
}

TEST(ZMutableAttributedStringTest, RandomEditsMatchAPerCharacterModel) {
    // The fixed seed makes every failing step reproducible.
    RandomEdits random(20240611);
    auto s = platform::make<ZMutableAttributedString>();
    s->init();
    Model m;
    for (int step = 0; step < 1500; ++step) {
        // Kinds 0 to 7 are edits, and 8 falls through to the substring check.
        size_t kind = random.below(9);
        // The description is taken before this step's edit, so a failure shows the string the edit
        // started from.
        SCOPED_TRACE(testing::Message() << "step " << step << " kind " << kind << ": " << s->description());
        switch (kind) {
        case 0: { // replace with an attributed string
            Range r = random.range(m.size());
            auto [piece, pieceModel] = random.piece();
            s->replaceCharactersInRange(r, piece.get());
            replaceModel(m, r, pieceModel);
            break;
        }
        case 1: { // replace with plain text
            Range r = random.range(m.size());
            std::string text(random.below(4), 'p');
            s->replaceCharactersInRange(r, text);
            // Plain text carries no attributes, so its model cells have an empty dictionary.
            replaceModel(m, r, Model(text.size(), Cell{u'p', {}}));
            break;
        }
        case 2: { // insert or append
            auto [piece, pieceModel] = random.piece();
            bool append = random.below(2) == 0;
            size_t at = append ? m.size() : random.below(m.size() + 1);
            if (append)
                s->appendAttributedString(piece.get());
            else
                s->insertAttributedString(piece.get(), at);
            replaceModel(m, Range{at, 0}, pieceModel);
            break;
        }
        case 3: { // delete
            Range r = random.range(m.size());
            s->deleteCharactersInRange(r);
            replaceModel(m, r, {});
            break;
        }
        case 4: { // set
            Range r = random.range(m.size());
            Attributes a = random.attributes();
            s->setAttributes(a, r);
            // setAttributes replaces each character's whole dictionary, unlike addAttributes
            // below, which merges key by key.
            for (size_t i = r.location; i < maxRange(r); ++i)
                m[i].attributes = a;
            break;
        }
        case 5: { // add several
            Range r = random.range(m.size());
            Attributes a = random.attributes();
            s->addAttributes(a, r);
            for (size_t i = r.location; i < maxRange(r); ++i)
                for (const auto& [k, v] : a)
                    m[i].attributes.set(k, v);
            break;
        }
        case 6: { // add one
            Range r = random.range(m.size());
            std::string k = random.key();
            Value v = random.value();
            s->addAttribute(k, v, r);
            for (size_t i = r.location; i < maxRange(r); ++i)
                m[i].attributes.set(k, v);
            break;
        }
        case 7: { // remove one
            Range r = random.range(m.size());
            std::string k = random.key();
            s->removeAttribute(k, r);
            for (size_t i = r.location; i < maxRange(r); ++i)
                m[i].attributes.remove(k);
            break;
        }
        // Leaves both s and the model unchanged and checks only the extracted copy.
        default: { // substring round trip through a fresh string
            Range r = random.range(m.size());
            auto sub = s->attributedSubstringFromRange(r);
            Model subModel(m.begin() + long(r.location), m.begin() + long(maxRange(r)));
            expectMatches(sub.get(), subModel);
            break;
        }
        }
        expectMatches(s.get(), m);
        // Stops at the first failure so one bad step does not flood the output across the
        // remaining steps.
        if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure()) return;
        // Keep the string short enough for edits to overlap often.
        if (m.size() > 40) {
            // Trims from the front in both the string and the model, so they stay in step.
            s->deleteCharactersInRange(Range{0, 20});
            m.erase(m.begin(), m.begin() + 20);
        }
    }
}

} // namespace z_mutable_attributed_string_test
