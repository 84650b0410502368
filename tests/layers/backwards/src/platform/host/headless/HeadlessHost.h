// A back end, which only the program may include.
#pragma once
