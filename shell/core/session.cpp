#include "shell/core/session.h"

Session CurrentSession;
