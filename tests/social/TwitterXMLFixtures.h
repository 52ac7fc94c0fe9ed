// Small answers of the Twitter service in their XML form, one per kind.
#pragma once

namespace test {

// A one-element status array whose text is escaped twice, so one XML unescape gives "a &lt;b&gt; &
// c". Its in_reply_to_status_id element is present but empty.
inline const char* const kStatusesXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<statuses type="array">
  <status>
    <created_at>Wed Aug 27 13:08:45 +0000 2008</created_at>
    <id>882281424</id>
    <text>a &amp;lt;b&amp;gt; &amp; c</text>
    <truncated>false</truncated>
    <favorited>true</favorited>
    <in_reply_to_status_id></in_reply_to_status_id>
    <user>
      <id>1401881</id>
      <screen_name>ann</screen_name>
      <protected>true</protected>
      <followers_count>12</followers_count>
    </user>
  </status>
</statuses>)";

// Two users: the first carries name and counts but no screen_name, and the second carries only id
// and screen_name.
inline const char* const kUsersXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<users type="array">
  <user>
    <id>1401881</id>
    <name>Ann Lee</name>
    <protected>false</protected>
    <friends_count>3</friends_count>
    <statuses_count>40</statuses_count>
  </user>
  <user><id>2</id><screen_name>bo</screen_name></user>
</users>)";

// One direct message with both flat sender and recipient ids and nested sender and recipient
// elements.
inline const char* const kMessagesXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<direct-messages type="array">
  <direct_message>
    <id>88619848</id>
    <sender_id>1401881</sender_id>
    <text>hi</text>
    <recipient_id>7004322</recipient_id>
    <created_at>Sat Jan 07 00:00:00 +0000 2040</created_at>
    <sender><id>1401881</id><screen_name>ann</screen_name></sender>
    <recipient><id>7004322</id><screen_name>bo</screen_name></recipient>
  </direct_message>
</direct-messages>)";

// A rate-limit hash whose element names use hyphens, not underscores.
inline const char* const kRateLimitXML = R"(<?xml version="1.0" encoding="UTF-8"?>
<hash>
  <remaining-hits>142</remaining-hits>
  <hourly-limit>150</hourly-limit>
  <reset-time-in-seconds>1219842525</reset-time-in-seconds>
  <reset-time>2008-08-27T13:08:45+00:00</reset-time>
</hash>)";

} // namespace test
