#include "LocalNetwork.h"

LocalSocket* LocalNetwork::localSocket = nullptr;
bool LocalNetwork::isEnableComm = false;
