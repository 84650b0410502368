// A wrapped library outside the platform.
#pragma once
#include <pqxx/pqxx>
