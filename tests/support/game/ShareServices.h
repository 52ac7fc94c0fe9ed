// The share manager and the social clients under it as a new process has them: no instances, no Facebook
// session, no cookies, the endpoints and the mail composer's settings at their defaults.
#pragma once

namespace test {

void resetShareServices();

} // namespace test
