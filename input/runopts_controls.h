// The handler of the runtime-options pages.
#pragma once

// The handler of keyboard records while a page is the active component.
void manage_runopts_input(void);
