// What a feed parser tells its client, always on the main thread and each call in its own run-loop turn.
// Every operation is optional. The implementer derives from platform::Object: the parser holds it weakly,
// so a client that goes away is simply no longer told.
#pragma once

#include <vector>

#include "platform/foundation/Object.h"
#include "platform/net/Error.h"

class RssParser;

class RssParserDelegate {
public:
    virtual ~RssParserDelegate() = default;
    // `items` is the parser's own batch, emptied when this returns: keep copies of what is needed.
    virtual void parser(RssParser*, std::vector<platform::Ref<platform::Object>>& /*items*/) {}
    // The download failed; nothing else follows.
    virtual void parser(RssParser*, platform::Error*) {}
    // After the last batch.
    virtual void parserDidEndParsingData(RssParser*) {}
};
