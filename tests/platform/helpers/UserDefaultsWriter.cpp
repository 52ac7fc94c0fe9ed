// The writer that UserDefaultsTest kills in the middle of a synchronize: a small program, so that each
// round starts a few megabytes, not a copy of the whole test process.
//
// UserDefaultsWriter <file> writes generation after generation of the key "state" (the generation and a
// 20,000-character payload of 'a' + generation % 26) into the defaults file, writing one byte to standard
// output before each synchronize, until it is killed.
#include <cstdint>
#include <string>

#include <unistd.h>

#include "platform/foundation/UserDefaults.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    auto defaults = platform::make<platform::UserDefaults>(argv[1]);
    for (std::int64_t generation = 1;; ++generation) {
        defaults->setObject(
            platform::Value::Dictionary{{"generation", generation},
                                        {"payload", std::string(20000, char('a' + generation % 26))}},
            "state");
        char one = 1;
        if (::write(STDOUT_FILENO, &one, 1) != 1) return 1;
        defaults->synchronize();
    }
}
