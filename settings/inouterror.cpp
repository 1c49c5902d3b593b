#include "settings/inouterror.h"
