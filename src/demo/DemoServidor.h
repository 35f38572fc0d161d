#pragma once
// La tienda de demostración en un servidor PostgreSQL: la base en vivo y un
// archivo por ejercicio cerrado, como bases del mismo servidor, para probar
// varios puestos de una tienda o de una cadena contra una sola base.

#include "demo/Demo.h"

namespace demo {

// Carga la tienda en el servidor de `url` (postgresql://usuario[:clave]@servidor[:puerto][/base];
// sin base, "hosteleria"): la base en vivo con ese nombre y cada ejercicio
// cerrado en <base>_AAAA, que es donde el programa busca sus archivos. En
// opciones.destino deja ajustes.ini apuntando al servidor y la base de
// informes del puesto (informes.db), que es de cada puesto. Una base que ya
// tiene tablas no se toca salvo con opciones.reemplazar; las nuevas se
// escriben con otro nombre y sólo al final ocupan su sitio. Lanza
// datos::ErrorDatos si no puede.
ResultadoDemo GenerarDemoEnServidor(const OpcionesDemo& opciones, const QString& url, const sistema::Reloj& reloj,
                                    const Progreso& progreso = {});

// La fuente de la base en vivo que nombra `url`, con "hosteleria" si no dice
// ninguna.
datos::FuenteDatos FuenteServidorDemo(const QString& url);

}  // namespace demo
