// The share manager and the social clients under it as a new process has them: no instances, no Facebook
// session, the endpoints and the mail composer's settings at their defaults.
#pragma once

namespace test {

void resetShareServices();

} // namespace test
