/*
 * Tests a runtime class registry that maps names to C++ classes and exposes initializers, methods,
 * class methods and properties under colon-counted names, each called with positional Value
 * arguments. Because the registry is shared, the fixture defines four test classes in SetUp and
 * removes them again in TearDown. The tests look classes up by name, by type and by instance, and
 * inspect the type-code string of each operation. They invoke operations with Values and check
 * that arguments of the wrong kind are logged and replaced by zero or empty values.
 */
#include "platform/foundation/ClassRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Log.h"
#include "tests/support/Assertions.h"

namespace class_registry_test {

using platform::Class;
using platform::ClassRegistry;
using platform::Object;
using platform::Ref;
using platform::Value;

// initWithSides stores the count even when it refuses; it answers false below 3 sides, which the
// registered initializer turns into a null result.
class Shape : public Object {
public:
    bool initWithSides(int sides) {
        sides_ = sides;
        return sides >= 3;
    }
    int sides() const { return sides_; }
    std::string label(const std::string& prefix, double scale) const {
        return prefix + std::to_string(static_cast<int>(sides_ * scale));
    }
    // Answers null when initialisation refuses, so the class method yields no object for fewer
    // than 3 sides.
    static Ref<Shape> shapeWithSides(int sides) {
        auto shape = platform::make<Shape>();
        return shape->initWithSides(sides) ? shape : nullptr;
    }

private:
    int sides_ = 0;
};

// Registered as CRTSquare under CRTShape; TiltedSquare is left unregistered to exercise the
// ancestor fallback.
class Square : public Shape {};
// Not defined in the registry: answers as its nearest defined ancestor.
class TiltedSquare : public Square {};

// Abstract, so the registry can record it but cannot make instances, as canMakeInstances shows.
class Drawing : public Object {
public:
    virtual void draw() = 0;
};

// Takes one parameter of every kind and records what it was given.
class Recorder : public Object {
public:
    // Sixteen parameters match the sixteen colons of the registered name. char and unsigned char
    // are widened to int and the unsigned 64-bit value is cast to long long so that the dictionary
    // can hold them.
    void every(bool b, char c, unsigned char uc, short s, unsigned short us, int i, unsigned u, long long q,
               unsigned long long uq, float f, double d, std::string text, Value::Dictionary dict,
               Value value, Shape* shape, Ref<Object> object) {
        record = Value::Dictionary{{"b", b},
                                   {"c", static_cast<int>(c)},
                                   {"uc", static_cast<int>(uc)},
                                   {"s", s},
                                   {"us", us},
                                   {"i", i},
                                   {"u", u},
                                   {"q", q},
                                   {"uq", static_cast<long long>(uq)},
                                   {"f", f},
                                   {"d", d},
                                   {"text", text},
                                   {"dict", Value(dict)},
                                   {"value", value},
                                   {"shape", Value(static_cast<Object*>(shape))},
                                   {"object", Value(object)}};
    }
    Value::Dictionary record;
};

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassRegistry& r = ClassRegistry::shared();
        // The colons in an operation name count its arguments: "initWithSides:" takes one,
        // "label:scale:" takes two, and "sides" takes none.
        shape = r.define<Shape>("CRTShape")
                    .initializer("initWithSides:", &Shape::initWithSides)
                    .method("label:scale:", &Shape::label)
                    .classMethod("shapeWithSides:", &Shape::shapeWithSides)
                    .property("sides", &Shape::sides)
                    .get();
        // A subclass may name operations its base class declares.
        square =
            r.define<Square>("CRTSquare", shape).initializer("initWithSides:", &Square::initWithSides).get();
        drawing = r.define<Drawing>("CRTDrawing").get();
        // Sixteen colons, one for each parameter of every.
        recorder = r.define<Recorder>("CRTRecorder").method("every::::::::::::::::", &Recorder::every).get();
    }
    // CRTBroken is not listed here; the test that creates it removes it itself.
    void TearDown() override {
        for (const char* name : {"CRTShape", "CRTSquare", "CRTDrawing", "CRTRecorder"})
            ClassRegistry::shared().remove(name);
    }
    // Plain pointers into the registry's classes, valid until the classes are removed in TearDown.
    Class *shape = nullptr, *square = nullptr, *drawing = nullptr, *recorder = nullptr;
};

TEST_F(ClassRegistryTest, FindsClassesByNameTypeAndInstance) {
    ClassRegistry& r = ClassRegistry::shared();
    EXPECT_EQ(r.classNamed("CRTSquare"), square);
    EXPECT_EQ(r.classFor<Shape>(), shape);
    EXPECT_EQ(square->superclass(), shape);
    EXPECT_TRUE(square->isSubclassOfClass(shape));
    EXPECT_FALSE(shape->isSubclassOfClass(square));

    auto tilted = platform::make<TiltedSquare>();
    // TiltedSquare is not registered, so classOf walks up to its nearest registered ancestor,
    // Square.
    EXPECT_EQ(r.classOf(tilted.get()), square);
    EXPECT_TRUE(shape->isInstance(tilted.get()));
    EXPECT_FALSE(recorder->isInstance(tilted.get()));
    // A Class object is not an instance of any registered class, so classOf answers null.
    EXPECT_EQ(r.classOf(shape), nullptr);
    EXPECT_EQ(r.classNamed("CRTNothing"), nullptr);

    Ref<Object> made = square->newInstance();
    EXPECT_TRUE(dynamic_cast<Square*>(made.get()));
    EXPECT_FALSE(drawing->canMakeInstances());
    EXPECT_FALSE(drawing->newInstance());

    // A holder keeps a removed class alive.
    Ref<Class> held(square);
    // After removal, lookups by name and by type fail and TiltedSquare falls back to Shape, while
    // the held Ref still answers the name.
    r.remove("CRTSquare");
    EXPECT_EQ(r.classNamed("CRTSquare"), nullptr);
    EXPECT_EQ(r.classFor<Square>(), nullptr);
    EXPECT_EQ(held->name(), "CRTSquare");
    EXPECT_EQ(r.classOf(tilted.get()), shape);
}

TEST_F(ClassRegistryTest, OperationsCarryTypeCodesAndAreInherited) {
    const platform::Method* every = recorder->instanceMethod("every::::::::::::::::");
    ASSERT_TRUE(every);
    EXPECT_EQ(every->argumentTypes(), "BcCsSiIqQfd@@@@@");
    EXPECT_EQ(every->returnType(), 'v');
    // Index 16 is one past the last parameter and answers '\0'.
    EXPECT_EQ(every->argumentType(16), '\0');

    const platform::Method* init = square->instanceMethod("initWithSides:");
    ASSERT_TRUE(init);
    // The initializer reports '@' even though the C++ function returns bool, because calling it
    // answers the receiver or null.
    EXPECT_EQ(init->returnType(), '@');
    EXPECT_EQ(init->argumentCount(), 1u);
    EXPECT_TRUE(square->instancesRespondToSelector("label:scale:"));
    EXPECT_FALSE(square->instancesRespondToSelector("label:"));
    // respondsToSelector asks about class operations, so the class method counts and the instance
    // initializer does not.
    EXPECT_TRUE(square->respondsToSelector("shapeWithSides:"));
    EXPECT_FALSE(square->respondsToSelector("initWithSides:"));
    ASSERT_TRUE(square->property("sides"));
    // T followed by i, the code of the int that sides returns.
    EXPECT_EQ(square->property("sides")->attributes(), "Ti");
    EXPECT_EQ(square->property("label"), nullptr);

    // A name whose colons do not count the arguments is a programming error.
    EXPECT_EQ(test::assertionMessage(
                  [] { ClassRegistry::shared().define<Shape>("CRTBroken").method("label:", &Shape::label); }),
              "The operation name label: does not name 2 arguments.");
    ClassRegistry::shared().remove("CRTBroken");
}

TEST_F(ClassRegistryTest, CallsBindArgumentsByPosition) {
    auto square1 = platform::make<Square>();
    ClassRegistry& r = ClassRegistry::shared();

    // An initialiser answers its receiver, or null when it refuses.
    Value made = r.methodFor(square1.get(), "initWithSides:")->invoke(square1.get(), {Value(4)});
    // initWithSides accepted 4, so the call answers the receiver itself; with 2 it refuses and
    // answers null.
    EXPECT_EQ(made.object().get(), square1.get());
    EXPECT_TRUE(r.methodFor(square1.get(), "initWithSides:")->invoke(square1.get(), {Value(2)}).isNull());

    // The refused call above left sides_ at 2, so the count is set back to 4 directly.
    square1->initWithSides(4);
    EXPECT_EQ(r.methodFor(square1.get(), "sides")->invoke(square1.get()).integerValue(), 4);
    // label truncates sides × scale, so 4 × 2.5 = 10 gives "n10"; with scale missing it is 0,
    // giving "n0".
    EXPECT_EQ(r.methodFor(square1.get(), "label:scale:")
                  ->invoke(square1.get(), {Value("n"), Value(2.5)})
                  .asString(),
              "n10");
    // Missing arguments are zero or empty.
    EXPECT_EQ(r.methodFor(square1.get(), "label:scale:")->invoke(square1.get(), {Value("n")}).asString(),
              "n0");

    // A class operation, asked of the class itself.
    Value viaClass = r.methodFor(square, "shapeWithSides:")->invoke(nullptr, {Value(5)});
    // A class method is invoked with a null receiver and still returns a new five-sided Shape.
    auto* five = dynamic_cast<Shape*>(viaClass.object().get());
    ASSERT_TRUE(five);
    EXPECT_EQ(five->sides(), 5);
    // sides is an instance property, so asking the class for it finds nothing.
    EXPECT_EQ(r.methodFor(square, "sides"), nullptr);

    auto other = platform::make<Recorder>();
    // Calling Shape's getter on a Recorder fails the type check, with an assertion that names the
    // expected class.
    EXPECT_EQ(test::assertionMessage([&] { shape->instanceMethod("sides")->invoke(other.get()); }),
              "The operation sides was called on an object that is not a class_registry_test::Shape.");
}

TEST_F(ClassRegistryTest, ValuesThatDoNotFitAreLeftOut) {
    auto rec = platform::make<Recorder>();
    const platform::Method* every = recorder->instanceMethod("every::::::::::::::::");
    auto sq = platform::make<Square>();
    Value::Dictionary dict{{"k", "v"}};
    // Every value fits its parameter: -3 fits a char, 250 an unsigned char, 70000 an unsigned, and
    // 2^40 and 2^41 the 64-bit types.
    every->invoke(rec.get(), {Value(true), Value(-3), Value(250), Value(-7), Value(7), Value(-70000),
                              Value(70000), Value(1LL << 40), Value(1LL << 41), Value(1.5f), Value(2.25),
                              Value("t"), Value(dict), Value("any"), Value(sq), Value(sq)});
    Value::Dictionary want{
        {"b", true},          {"c", -3},     {"uc", 250},           {"s", -7},         {"us", 7},
        {"i", -70000},        {"u", 70000},  {"q", 1LL << 40},      {"uq", 1LL << 41}, {"f", 1.5},
        {"d", 2.25},          {"text", "t"}, {"dict", Value(dict)}, {"value", "any"},  {"shape", Value(sq)},
        {"object", Value(sq)}};
    EXPECT_EQ(Value(rec->record), Value(want));

    // Each value of the wrong kind is refused with a log line and its parameter left empty.
    platform::LogCapture log;
    auto notAShape = platform::make<Recorder>();
    // Eight values have the wrong kind: a dictionary for bool, "x" for char, "12" for int, a
    // dictionary for double, 3 for text, "d" for the dictionary, a Recorder for Shape*, and a
    // dictionary for Ref<Object>. The other eight are empty Values.
    every->invoke(rec.get(),
                  {Value(dict), Value("x"), Value(), Value(), Value(), Value("12"), Value(), Value(), Value(),
                   Value(), Value(dict), Value(3), Value("d"), Value(), Value(notAShape), Value(dict)});
    Value::Dictionary empty{{"b", false},
                            {"c", 0},
                            {"uc", 0},
                            {"s", 0},
                            {"us", 0},
                            {"i", 0},
                            {"u", 0},
                            {"q", 0},
                            {"uq", 0},
                            {"f", 0.0},
                            {"d", 0.0},
                            {"text", ""},
                            {"dict", Value(Value::Dictionary{})},
                            {"value", Value()},
                            {"shape", Value()},
                            {"object", Value()}};
    EXPECT_EQ(Value(rec->record), Value(empty));
    // All sixteen parameters end up zero or empty, but only the eight mismatched values log a
    // line; the empty Values fall to zero silently.
    EXPECT_EQ(log.lines().size(), 8u);
    // "12" is the sixth argument yet is logged as argument 5, so arguments are counted from 0 and
    // the log gives the expected type code.
    EXPECT_TRUE(log.contains("argument 5 of every:::::::::::::::: (type i)"));
}

} // namespace class_registry_test
