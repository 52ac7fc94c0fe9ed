// The JSON event reader in the shape the Twitter parsers were written for (a callback table with unsigned
// lengths and number texts, a configuration of two switches, four statuses), on the library's 2.1
// interface. Everything that differs between the two lives here:
// - lengths arrive as size_t and are handed on as unsigned int (a piece too long for one stops the parse);
// - comments stay off and string checking follows the configuration; text after a complete value is
//   allowed; `yajl_complete_parse` is never called, so a body cut inside a value is not an error;
// - the statuses are numbered ok 0, client cancelled 1, insufficient data 2 (the body ended before one
//   complete value) and error 3.
// One handle belongs to one thread.
#pragma once

#include <yajl/yajl_parse.h>

#include <climits>
#include <cstddef>
#include <cstdlib>

namespace yajl1 {

struct Callbacks {
    int (*yajl_null)(void* ctx);
    int (*yajl_boolean)(void* ctx, int boolVal);
    int (*yajl_integer)(void* ctx, long long integerVal);
    int (*yajl_double)(void* ctx, double doubleVal);
    // Set: every number arrives here as its text and the two above are not called.
    int (*yajl_number)(void* ctx, const char* numberVal, unsigned int numberLen);
    int (*yajl_string)(void* ctx, const unsigned char* stringVal, unsigned int stringLen);
    int (*yajl_start_map)(void* ctx);
    int (*yajl_map_key)(void* ctx, const unsigned char* key, unsigned int stringLen);
    int (*yajl_end_map)(void* ctx);
    int (*yajl_start_array)(void* ctx);
    int (*yajl_end_array)(void* ctx);
};

struct ParserConfig {
    unsigned allowComments;
    unsigned checkUTF8;
};

enum Status {
    yajl_status_ok = 0,
    yajl_status_client_canceled = 1,
    yajl_status_insufficient_data = 2,
    yajl_status_error = 3,
};

namespace detail {

struct Handle {
    yajl_handle parser = nullptr;
    Callbacks callbacks{};
    void* ctx = nullptr;
    int depth = 0;
    bool complete = false;

    // A value at the top completes when a scalar arrives there or the outermost container closes.
    int scalar(int result) {
        if (depth == 0) complete = true;
        return result;
    }
};

inline Handle* self(void* h) {
    return static_cast<Handle*>(h);
}
inline int onNull(void* h) {
    return self(h)->scalar(self(h)->callbacks.yajl_null ? self(h)->callbacks.yajl_null(self(h)->ctx) : 1);
}
inline int onBoolean(void* h, int value) {
    auto* s = self(h);
    return s->scalar(s->callbacks.yajl_boolean ? s->callbacks.yajl_boolean(s->ctx, value) : 1);
}
inline int onInteger(void* h, long long value) {
    auto* s = self(h);
    return s->scalar(s->callbacks.yajl_integer ? s->callbacks.yajl_integer(s->ctx, value) : 1);
}
inline int onDouble(void* h, double value) {
    auto* s = self(h);
    return s->scalar(s->callbacks.yajl_double ? s->callbacks.yajl_double(s->ctx, value) : 1);
}
inline int onNumber(void* h, const char* text, std::size_t length) {
    auto* s = self(h);
    if (length > UINT_MAX) return 0;
    return s->scalar(s->callbacks.yajl_number(s->ctx, text, static_cast<unsigned>(length)));
}
inline int onString(void* h, const unsigned char* text, std::size_t length) {
    auto* s = self(h);
    if (length > UINT_MAX) return 0;
    return s->scalar(
        s->callbacks.yajl_string ? s->callbacks.yajl_string(s->ctx, text, static_cast<unsigned>(length)) : 1);
}
inline int onStartMap(void* h) {
    auto* s = self(h);
    ++s->depth;
    return s->callbacks.yajl_start_map ? s->callbacks.yajl_start_map(s->ctx) : 1;
}
inline int onMapKey(void* h, const unsigned char* key, std::size_t length) {
    auto* s = self(h);
    if (length > UINT_MAX) return 0;
    return s->callbacks.yajl_map_key ? s->callbacks.yajl_map_key(s->ctx, key, static_cast<unsigned>(length))
                                     : 1;
}
inline int onEndMap(void* h) {
    auto* s = self(h);
    if (--s->depth == 0) s->complete = true;
    return s->callbacks.yajl_end_map ? s->callbacks.yajl_end_map(s->ctx) : 1;
}
inline int onStartArray(void* h) {
    auto* s = self(h);
    ++s->depth;
    return s->callbacks.yajl_start_array ? s->callbacks.yajl_start_array(s->ctx) : 1;
}
inline int onEndArray(void* h) {
    auto* s = self(h);
    if (--s->depth == 0) s->complete = true;
    return s->callbacks.yajl_end_array ? s->callbacks.yajl_end_array(s->ctx) : 1;
}

} // namespace detail

using Handle = detail::Handle*;

// Null when the library cannot make a parser. `allocFuncs` is not used (the default allocator).
inline Handle yajl_alloc(const Callbacks* callbacks, const ParserConfig* config, const void* /*allocFuncs*/,
                         void* ctx) {
    static const yajl_callbacks table = {
        detail::onNull,   detail::onBoolean,    detail::onInteger,  detail::onDouble,
        nullptr,          detail::onString,     detail::onStartMap, detail::onMapKey,
        detail::onEndMap, detail::onStartArray, detail::onEndArray,
    };
    static const yajl_callbacks numberTable = {
        detail::onNull,     detail::onBoolean,  nullptr,          nullptr,          detail::onNumber,
        detail::onString,   detail::onStartMap, detail::onMapKey, detail::onEndMap, detail::onStartArray,
        detail::onEndArray,
    };
    auto* h = new detail::Handle();
    h->callbacks = *callbacks;
    h->ctx = ctx;
    h->parser = ::yajl_alloc(callbacks->yajl_number ? &numberTable : &table, nullptr, h);
    if (!h->parser) {
        delete h;
        return nullptr;
    }
    yajl_config(h->parser, yajl_allow_comments, config && config->allowComments ? 1 : 0);
    yajl_config(h->parser, yajl_dont_validate_strings, config && config->checkUTF8 ? 0 : 1);
    yajl_config(h->parser, yajl_allow_trailing_garbage, 1);
    return h;
}

inline Status yajl_parse(Handle h, const unsigned char* text, std::size_t length) {
    switch (::yajl_parse(h->parser, text, length)) {
    case ::yajl_status_ok:
        return h->complete ? yajl_status_ok : yajl_status_insufficient_data;
    case ::yajl_status_client_canceled:
        return yajl_status_client_canceled;
    default:
        return yajl_status_error;
    }
}

// The text of the last error (free it with yajl_free_error).
inline unsigned char* yajl_get_error(Handle h, int verbose, const unsigned char* text, std::size_t length) {
    return ::yajl_get_error(h->parser, verbose, text, length);
}

inline void yajl_free_error(Handle h, unsigned char* error) {
    ::yajl_free_error(h->parser, error);
}

inline void yajl_free(Handle h) {
    if (!h) return;
    ::yajl_free(h->parser);
    delete h;
}

} // namespace yajl1
