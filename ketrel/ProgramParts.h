// The program's subsystems behind the foundation's seams: the stores and
// the version-information manager that the application data holds, and
// the dial-up layer behind CUtility's dial-up entry persistence. Start-up
// puts them in place before it builds the application data; so do the
// tests that run the subsystems with it.
#pragma once

void UseProgramParts();
