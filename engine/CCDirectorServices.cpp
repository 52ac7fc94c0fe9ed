#include "engine/CCDirectorServices.h"

CCDirectorServices ccDefaultDirectorServices() {
    return CCDirectorServices{};
}

CCDirectorServices& ccDirectorServices() {
    static CCDirectorServices services = ccDefaultDirectorServices();
    return services;
}
