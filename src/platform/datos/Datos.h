#pragma once
// Capa de datos: fuentes de datos con nombre (hosteleria, Informes) resueltas
// a ficheros SQLite, servidores PostgreSQL o DSN de ODBC, y una API de filas
// que distingue el Null. Todo valor entra en el SQL como parámetro enlazado.

#include "platform/sistema/Error.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

// Los tipos de SQLite, sin traer su cabecera a quien no la usa.
struct sqlite3;
struct sqlite3_stmt;

namespace datos {

enum class Motor { SQLite, PostgreSQL, ODBC };

// Error de configuración o de base de datos con un mensaje listo para el
// usuario: nombra la fuente, el fichero o servidor y trae el texto del motor.
class ErrorDatos : public sistema::Error {
 public:
  explicit ErrorDatos(const QString& mensaje) : sistema::Error(mensaje) {}
  int numero() const override { return sistema::kErrorDatos; }
};

struct FuenteDatos {
  QString nombre;  // "hosteleria", "Informes"
  Motor motor = Motor::SQLite;
  QString ruta;      // SQLite: fichero
  QString servidor;  // PostgreSQL
  int puerto = 5432;
  QString usuario;
  QString clave;
  QString base;
  QString cadenaOdbc;  // ODBC: lo que va tras "odbc:"

  // `texto` admite sqlite:/ruta, postgresql://usuario:clave@host:puerto/base
  // y odbc:DSN=...; una ruta relativa se resuelve contra `carpetaBase`.
  static FuenteDatos interpretar(const QString& nombre, const QString& texto, const QString& carpetaBase = QString());
  QString texto() const;
  // "el fichero /x/hosteleria.db", "el servidor PostgreSQL 127.0.0.1:5432 (base x)"...
  QString descripcion() const;
};

class Consulta;

struct OpcionesApertura {
  bool crearSiFalta = false;  // sólo SQLite: crear el fichero vacío
  bool borrador = false;      // base de trabajo: sin sincronización a disco
};

class Conexion {
 public:
  static std::unique_ptr<Conexion> abrir(const FuenteDatos& fuente, OpcionesApertura opciones = {});
  ~Conexion();
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  const FuenteDatos& fuente() const { return fuente_; }
  Motor motor() const { return fuente_.motor; }
  QSqlDatabase baseDatos() const;

  Consulta preparar(const QString& sql) const;
  // Ejecuta una sentencia sin filas de resultado con sus valores enlazados.
  void ejecutar(const QString& sql, const QVariantList& valores = {}) const;
  // Ejecuta un guion de varias sentencias separadas por ';' a final de línea.
  void ejecutarGuion(const QString& guion) const;

  // Verdadero en SQLite, donde se puede usar SentenciaDirecta.
  bool admiteSentenciaDirecta() const;
  // El sqlite3* de la conexión; nulo en los demás motores.
  sqlite3* manejadorSqlite() const;

  bool tieneTabla(const QString& tabla) const;
  QStringList columnas(const QString& tabla) const;

  void empezarTransaccion() const;
  void confirmar() const;
  void deshacer() const;

  // El modo del diario de SQLite ("wal", "delete"...); vacío en los demás
  // motores.
  QString modoDiario() const;
  // Pasa una base SQLite al modo WAL, en el que leer no para a quien
  // escribe. Necesita que nadie más la tenga abierta en ese momento: lanza
  // ErrorDatos si no se pudo.
  void pasarAWal() const;

  // Una escritura corta, en su propia transacción: ahora, o al terminar la
  // foto de lectura abierta en la conexión, para no convertir la lectura de
  // un informe en una escritura que pare a las cajas.
  void escribirCorto(const std::function<void()>& escritura) const;

  // Mensaje de error que nombra esta fuente y añade el texto del motor.
  QString mensajeError(const QString& que, const QString& textoMotor) const;
  // El error de una operación: el de mensajeError, o, si la base está
  // bloqueada por otro programa, que está ocupada y se puede reintentar.
  ErrorDatos error(const QString& que, const QSqlError& e) const;
  ErrorDatos errorSqlite(const QString& que, sqlite3* base) const;
  QString mensajeOcupada() const;

 private:
  friend class FotoLectura;
  Conexion(FuenteDatos fuente, QString nombreConexion);
  void escribirAhora(const std::function<void()>& escritura) const;
  FuenteDatos fuente_;
  QString nombreConexion_;
  mutable bool enFoto_ = false;
  mutable std::vector<std::function<void()>> escriturasPendientes_;
};

// Mientras vive, todas las consultas de la conexión leen una misma foto de la
// base: el informe sale entero de un mismo momento aunque las cajas sigan
// vendiendo, y sin pararlas, porque en SQLite en modo WAL y en PostgreSQL
// leer no bloquea a quien escribe. En una base SQLite en otro modo no se abre
// nada: una lectura tan larga pararía a las cajas todo el informe.
class FotoLectura {
 public:
  explicit FotoLectura(const Conexion& conexion);
  ~FotoLectura();  // sin terminar(): se cierra sin escribir lo pendiente
  FotoLectura(const FotoLectura&) = delete;
  FotoLectura& operator=(const FotoLectura&) = delete;

  // Cierra la foto y hace las escrituras cortas que esperaban.
  void terminar();

 private:
  const Conexion& conexion_;
  bool abierta_ = false;
};

// Convierte fechas y horas al texto ISO con el que se enlazan y se guardan.
QString textoFecha(const QDate& fecha);
QString textoHora(const QTime& hora);
QString textoFechaHora(const QDateTime& fechaHora);
// La fecha sola cuando es medianoche, si no la fecha con hora: así se guardan
// y se muestran las columnas fecha de Informes en los dos motores.
QString textoFechaOFechaHora(const QDateTime& fechaHora);

// Lee una fecha, hora o fecha-hora venga como tipo nativo (PostgreSQL) o como
// texto ISO (SQLite).
QDate aFecha(const QVariant& v);
QTime aHora(const QVariant& v);
QDateTime aFechaHora(const QVariant& v);

class Consulta {
 public:
  Consulta(const Conexion& conexion, const QString& sql);
  Consulta(Consulta&&) noexcept = default;
  Consulta& operator=(Consulta&&) noexcept = default;

  // Enlaza el siguiente parámetro posicional ('?'). Las fechas se enlazan
  // como texto ISO para que ambos motores comparen igual.
  Consulta& enlazar(const QVariant& valor);
  Consulta& enlazar(const QDate& fecha);
  Consulta& enlazar(const QString& texto);
  Consulta& enlazar(const char* texto);
  Consulta& enlazar(int numero);
  Consulta& enlazar(qint64 numero);
  Consulta& enlazar(double numero);
  void limpiarEnlaces();

  void ejecutar();
  bool siguiente();

  // Lectura de la fila actual por nombre de columna, sin distinguir mayúsculas.
  QVariant valor(const QString& columna) const;
  bool esNulo(const QString& columna) const;
  QString texto(const QString& columna) const;  // Null -> ""
  double numero(const QString& columna) const;  // Null -> 0
  std::optional<double> numeroONulo(const QString& columna) const;
  qint64 entero(const QString& columna) const;  // Null -> 0
  bool verdad(const QString& columna) const;    // distinto de 0
  QDate fecha(const QString& columna) const;    // Null -> fecha inválida
  QTime hora(const QString& columna) const;
  QDateTime fechaHora(const QString& columna) const;

  int indice(const QString& columna) const;
  QStringList nombresColumnas() const;
  QVariant valor(int indice) const;
  QSqlQuery& sql() { return consulta_; }
  const QString& textoSql() const { return textoSql_; }

 private:
  const Conexion* conexion_;
  QString textoSql_;
  QSqlQuery consulta_;
  mutable QHash<QString, int> indices_;
};

// Sentencia de SQLite preparada directamente sobre el manejador de la
// conexión, sin QSqlQuery: para escribir cientos de miles de filas, porque
// QSqlQuery gasta más en apuntar cada parámetro que SQLite en guardarlo.
// Sólo existe en conexiones SQLite (ver Conexion::admiteSentenciaDirecta).
class SentenciaDirecta {
 public:
  // Con el manejador ya sacado de la conexión (Conexion::manejadorSqlite):
  // así se puede preparar y usar desde otro hilo, siempre que sólo ese hilo
  // use la conexión mientras tanto. `conexion` sólo pone nombre a los errores.
  SentenciaDirecta(const Conexion& conexion, const QString& sql, sqlite3* manejador);
  ~SentenciaDirecta();
  SentenciaDirecta(const SentenciaDirecta&) = delete;
  SentenciaDirecta& operator=(const SentenciaDirecta&) = delete;

  // Parámetro `posicion` (desde 1): Null, número, entero o texto. SQLite
  // conserva los valores entre ejecuciones: el que no cambia (el nombre del
  // negocio, las fechas del informe) no hace falta volver a enlazarlo.
  void enlazar(int posicion, const QVariant& valor);
  // Ejecuta y deja la sentencia lista para los siguientes valores.
  void ejecutar();

 private:
  const Conexion& conexion_;
  sqlite3_stmt* sentencia_ = nullptr;
  sqlite3* base_ = nullptr;
  // El texto de cada parámetro en UTF-8, vivo hasta el siguiente enlace:
  // SQLite lo lee sin copiarlo.
  std::vector<QByteArray> textos_;
};

// Lectura de una consulta larga hacia delante, columna por posición. En
// SQLite va directa a la sentencia y sólo convierte las columnas que se
// piden; en los demás motores es una Consulta. Los valores llegan con los
// mismos tipos que da QSqlQuery: entero largo, doble, texto o Null.
class Lectura {
 public:
  Lectura(const Conexion& conexion, const QString& sql);
  ~Lectura();
  Lectura(const Lectura&) = delete;
  Lectura& operator=(const Lectura&) = delete;

  // Parámetros en orden; las fechas van como texto ISO, como en Consulta.
  Lectura& enlazar(const QVariant& valor);
  Lectura& enlazar(const QDate& fecha) { return enlazar(QVariant(textoFecha(fecha))); }
  void ejecutar();
  bool siguiente();

  QVariant valor(int i) const;
  // Lo que trae la columna en la fila actual, sin convertirlo. Fuera de
  // SQLite todo lo que no es Null es Otro y se lee con valor().
  enum class Tipo { Nulo, Entero, Doble, Texto, Otro };
  Tipo tipo(int i) const;
  bool esNulo(int i) const;
  double numero(int i) const;                      // Null o texto que no es número: 0
  qint64 entero(int i) const;                      // Null: 0
  std::optional<double> numeroONulo(int i) const;  // Null: nada
  // El texto en UTF-8 tal como lo guarda la base, válido hasta la siguiente
  // fila: para comparar sin convertir (Null: vacío).
  QByteArrayView textoUtf8(int i) const;

 private:
  const Conexion& conexion_;
  std::unique_ptr<Consulta> consulta_;  // motores sin lectura directa
  sqlite3_stmt* sentencia_ = nullptr;
  int enlazados_ = 0;
  bool leyendo_ = false;
  mutable QByteArray texto_;  // el de textoUtf8 en los motores sin lectura directa  // ejecutada: los siguientes
                              // valores son de otra vuelta
};

}  // namespace datos
