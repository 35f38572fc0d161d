// Capa de datos: cómo se entienden los textos de las fuentes, qué dice el
// programa cuando una fuente no se puede abrir y cómo se leen los valores
// (Null, verdad, fechas y horas) igual en SQLite que en PostgreSQL.

#include "platform/datos/Datos.h"
#include "support/BasesPrueba.h"
#include "support/ImprimirQt.h"
#include "support/ServidorSmtp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/Ayudas.h"

namespace {

using prueba::leerBytes;
using prueba::mensajeDe;

using datos::ErrorDatos;
using datos::FuenteDatos;
using datos::Motor;

// --- Textos de las fuentes -----------------------------------------------------

TEST(FuenteDatos, SqliteConRutaAbsolutaORelativaALaCarpetaDeAjustes) {
  const FuenteDatos abs = FuenteDatos::interpretar("hosteleria", "sqlite:/srv/velarix/hosteleria.db", "/etc/otra");
  EXPECT_EQ(abs.motor, Motor::SQLite);
  EXPECT_EQ(abs.nombre, "hosteleria");
  EXPECT_EQ(abs.ruta, "/srv/velarix/hosteleria.db");

  EXPECT_EQ(FuenteDatos::interpretar("hosteleria", "sqlite:///srv/velarix/h.db").ruta, "/srv/velarix/h.db");
  EXPECT_EQ(FuenteDatos::interpretar("hosteleria", "  SQLite:/srv/h.db  ").ruta, "/srv/h.db");

  EXPECT_EQ(FuenteDatos::interpretar("Informes", "sqlite:datos/informes.db", "/home/caja/velarix").ruta,
            "/home/caja/velarix/datos/informes.db");
  EXPECT_EQ(FuenteDatos::interpretar("Informes", "sqlite:../informes.db", "/home/caja/velarix").ruta,
            "/home/caja/informes.db");
}

TEST(FuenteDatos, PostgresqlConUsuarioClavePuertoYServidorEnLaConsulta) {
  const FuenteDatos f =
      FuenteDatos::interpretar("hosteleria", "postgresql://caja%40bar:cl%3Ave@servidor.local:5433/ventas");
  EXPECT_EQ(f.motor, Motor::PostgreSQL);
  EXPECT_EQ(f.usuario, "caja@bar");
  EXPECT_EQ(f.clave, "cl:ve");
  EXPECT_EQ(f.servidor, "servidor.local");
  EXPECT_EQ(f.puerto, 5433);
  EXPECT_EQ(f.base, "ventas");

  const FuenteDatos sinPuerto = FuenteDatos::interpretar("hosteleria", "postgres://caja@10.0.0.7/ventas");
  EXPECT_EQ(sinPuerto.puerto, 5432);
  EXPECT_EQ(sinPuerto.clave, "");

  // El servidor de la consulta manda: así se llega a un socket local.
  const FuenteDatos socket = FuenteDatos::interpretar("hosteleria", "postgresql:///ventas?host=/var/run/postgresql");
  EXPECT_EQ(socket.servidor, "/var/run/postgresql");
  EXPECT_EQ(socket.base, "ventas");
  EXPECT_EQ(FuenteDatos::interpretar("h", "postgresql://otro/ventas?host=10.1.1.1").servidor, "10.1.1.1");
}

TEST(FuenteDatos, OdbcGuardaLaCadenaTalCual) {
  const FuenteDatos f = FuenteDatos::interpretar("hosteleria", "odbc:DSN=hosteleria;UID=caja;PWD=x=y");
  EXPECT_EQ(f.motor, Motor::ODBC);
  EXPECT_EQ(f.cadenaOdbc, "DSN=hosteleria;UID=caja;PWD=x=y");
}

TEST(FuenteDatos, TextoMalFormadoNombraLaFuenteYElTexto) {
  const QStringList malos = {
      "",
      "   ",
      "hosteleria.db",
      "mysql://caja@servidor/ventas",
      "sqlite:",
      "postgresql://caja@servidor:5432/",
      "postgresql://caja@servidor:99999/ventas",
      "postgresql:///ventas",
      "odbc:",
  };
  for (const QString& texto : malos) {
    SCOPED_TRACE(texto.toStdString());
    const QString m = mensajeDe([&] { FuenteDatos::interpretar("hosteleria", texto); });
    ASSERT_FALSE(m.isEmpty()) << "se aceptó";
    EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
    EXPECT_TRUE(m.contains("\"" + texto + "\"")) << m.toStdString();
  }
}

// Lo mal escrito se enseña para poder corregirlo, pero sin la contraseña: el
// mensaje acaba en la pantalla, la salida de errores o un registro.
TEST(FuenteDatos, UnTextoMalFormadoNoEnsenaNuncaSuContrasena) {
  const QStringList malos = {
      "postgresql://caja:Secreta1@servidor:99999/ventas",  // puerto imposible
      "postgresql://caja:Secreta1@servidor:5432/",         // sin base
      "postgresql://caja:Secreta1@/ventas",                // sin servidor
      "postgresql://caja:Secr@eta1@servidor/",             // arroba sin codificar
      "postgresql://caja:Secreta1 x@servidor:54x/ventas",  // blanco y puerto que no es número
      "postgresql://caja@servidor:5432/?password=Secreta1",
      "postgresql://caja@servidor:5432/?sslmode=require&password=Secreta1&x=1",
  };
  for (const QString& texto : malos) {
    SCOPED_TRACE(texto.toStdString());
    const QString m = mensajeDe([&] { FuenteDatos::interpretar("hosteleria", texto); });
    ASSERT_FALSE(m.isEmpty()) << "se aceptó";
    EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
    EXPECT_TRUE(m.contains("servidor")) << m.toStdString();
    EXPECT_TRUE(m.contains("****")) << m.toStdString();
    EXPECT_FALSE(m.contains("Secr")) << m.toStdString();
    EXPECT_FALSE(m.contains("eta1")) << m.toStdString();
  }
  // Ni en la descripción de una conexión ODBC.
  const FuenteDatos odbc = FuenteDatos::interpretar("hosteleria", "odbc:DSN=h;UID=caja;PWD=Secreta1;X=1");
  EXPECT_EQ(odbc.descripcion(), "la conexión ODBC «DSN=h;UID=caja;PWD=****;X=1»");
}

// texto() es lo que se escribe en el fichero de ajustes: debe volver a dar la
// misma fuente al leerlo.
TEST(FuenteDatos, ElTextoVuelveADarLaMismaFuente) {
  const QStringList textos = {
      "sqlite:/srv/velarix/hosteleria.db",   "postgresql://caja%40bar:cl%3Ave%2Fx@servidor.local:5433/ventas",
      "postgresql://caja@[::1]:5432/ventas", "postgresql://caja@127.0.0.1:5432/ventas?host=/var/run/postgresql",
      "odbc:DSN=hosteleria;UID=caja",
  };
  for (const QString& t : textos) {
    SCOPED_TRACE(t.toStdString());
    const FuenteDatos a = FuenteDatos::interpretar("hosteleria", t);
    FuenteDatos b;
    ASSERT_NO_THROW(b = FuenteDatos::interpretar("hosteleria", a.texto())) << a.texto().toStdString();
    EXPECT_EQ(b.motor, a.motor);
    EXPECT_EQ(b.ruta, a.ruta);
    EXPECT_EQ(b.servidor, a.servidor);
    EXPECT_EQ(b.puerto, a.puerto);
    EXPECT_EQ(b.usuario, a.usuario);
    EXPECT_EQ(b.clave, a.clave);
    EXPECT_EQ(b.base, a.base);
    EXPECT_EQ(b.cadenaOdbc, a.cadenaOdbc);
  }
}

// --- Abrir una fuente ----------------------------------------------------------

TEST(AbrirFuente, FicheroSqliteQueFaltaONoEsUnaBaseSeNombraYNoSeTocaNiSeCrea) {
  QTemporaryDir dir;
  const auto abrir = [](const QString& ruta) {
    return mensajeDe([&] { datos::Conexion::abrir(FuenteDatos::interpretar("hosteleria", "sqlite:" + ruta)); });
  };
  const QString falta = dir.filePath("no-esta.db");
  QString m = abrir(falta);
  EXPECT_TRUE(m.contains("«hosteleria»") && m.contains(falta)) << m.toStdString();
  EXPECT_FALSE(QFile::exists(falta));

  const QString ruta = dir.filePath("hosteleria.db");
  ASSERT_TRUE(prueba::escribirBytes(ruta, "hola\n"));
  m = abrir(ruta);
  EXPECT_TRUE(m.contains("«hosteleria»") && m.contains(ruta)) << m.toStdString();
  EXPECT_TRUE(m.contains("file is not a database")) << m.toStdString();
  EXPECT_EQ(leerBytes(ruta), "hola\n");
  EXPECT_FALSE(QFile::exists(ruta + "-journal"));
}

// Otro programa con la base bloqueada (una copia, un cierre largo) no la hace
// inválida: está ocupada y se puede volver a intentar.
TEST(AbrirFuente, UnaBaseBloqueadaPorOtroProgramaEstaOcupada) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath("hosteleria.db");
  const FuenteDatos fuente = FuenteDatos::interpretar("hosteleria", "sqlite:" + ruta);
  auto otro = datos::Conexion::abrir(fuente, {.crearSiFalta = true});
  otro->ejecutar("CREATE TABLE opciones (nombre TEXT)");
  otro->ejecutar("BEGIN EXCLUSIVE");
  const QString m = mensajeDe([&] { datos::Conexion::abrir(fuente); });
  EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
  EXPECT_TRUE(m.contains("está ocupada")) << m.toStdString();
  EXPECT_TRUE(m.contains("volver a intentar")) << m.toStdString();
  EXPECT_FALSE(m.contains("válida")) << m.toStdString();
  EXPECT_FALSE(m.contains("locked")) << m.toStdString();
  otro->ejecutar("COMMIT");
  EXPECT_NO_THROW(datos::Conexion::abrir(fuente));
}

TEST(AbrirFuente, ServidorPostgresqlQueNoEscuchaNombraServidorYPuerto) {
  const quint16 puerto = prueba::PuertoLibre();
  const QString texto = QStringLiteral("postgresql://caja@127.0.0.1:%1/ventas").arg(puerto);
  const QString m = mensajeDe([&] { datos::Conexion::abrir(FuenteDatos::interpretar("hosteleria", texto)); });
  EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
  EXPECT_TRUE(m.contains(QStringLiteral("127.0.0.1:%1").arg(puerto))) << m.toStdString();
  // El texto de libpq va detrás del de Qt.
  EXPECT_TRUE(m.contains("Unable to connect")) << m.toStdString();
  EXPECT_TRUE(m.contains("refused", Qt::CaseInsensitive)) << m.toStdString();
}

// --- Lectura de filas en los dos motores -----------------------------------------

class Filas : public testing::TestWithParam<prueba::Motor> {
 protected:
  void SetUp() override {
    bases = std::make_unique<prueba::Bases>(GetParam());
    ventas = datos::Conexion::abrir(bases->fuenteVentas());
  }
  void TearDown() override {
    ventas.reset();
    bases.reset();
  }
  void factura(int numero, const QVariant& fechaventa = {}, const QVariant& borrar = {},
               const QVariant& camarero = {}) {
    ventas->ejecutar("INSERT INTO cabecera_factura (numero, fechaventa, borrar, camarero) VALUES (?, ?, ?, ?)",
                     {numero, fechaventa, borrar, camarero});
  }
  std::unique_ptr<prueba::Bases> bases;
  std::unique_ptr<datos::Conexion> ventas;
};

TEST_P(Filas, NullSeLeeComoVacioCeroYFalso) {
  ventas->ejecutar(
      "INSERT INTO cabecera_factura (numero, fecha, hora, camarero, total, mesa, borrar) "
      "VALUES (1, NULL, NULL, NULL, NULL, NULL, NULL)");
  datos::Consulta q = ventas->preparar("SELECT fecha, hora, camarero, total, mesa, borrar FROM cabecera_factura");
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_TRUE(q.esNulo("camarero"));
  EXPECT_EQ(q.texto("camarero"), "");
  EXPECT_EQ(q.numero("total"), 0.0);
  EXPECT_FALSE(q.numeroONulo("total").has_value());
  EXPECT_EQ(q.entero("mesa"), 0);
  EXPECT_FALSE(q.verdad("borrar"));
  EXPECT_FALSE(q.fecha("fecha").isValid());
  EXPECT_FALSE(q.hora("hora").isValid());
  EXPECT_FALSE(q.fechaHora("fecha").isValid());
  EXPECT_FALSE(q.siguiente());
}

TEST_P(Filas, VerdadEsDistintoDeCero) {
  factura(1, {}, 0);
  factura(2, {}, -1);
  factura(3, {}, 1);
  datos::Consulta q = ventas->preparar("SELECT numero, borrar FROM cabecera_factura ORDER BY numero");
  q.ejecutar();
  std::vector<bool> v;
  while (q.siguiente()) v.push_back(q.verdad("BORRAR"));
  EXPECT_EQ(v, (std::vector<bool>{false, true, true}));
}

TEST_P(Filas, FechasYHorasSeLeenIgualVenganComoTipoOComoTexto) {
  ventas->ejecutar("INSERT INTO cabecera_factura (numero, fecha, hora) VALUES (?, ?, ?)",
                   {7, QDate(2026, 3, 6), QTime(21, 15, 30)});
  datos::Consulta q = ventas->preparar("SELECT fecha, hora FROM cabecera_factura");
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  // PostgreSQL las da como tipos de fecha; SQLite como el texto guardado.
  if (GetParam() == prueba::Motor::PostgreSQL) {
    EXPECT_EQ(q.valor("fecha").typeId(), QMetaType::QDate);
    EXPECT_EQ(q.valor("hora").typeId(), QMetaType::QTime);
  } else {
    EXPECT_EQ(q.valor("fecha").toString(), "2026-03-06");
    EXPECT_EQ(q.valor("hora").toString(), "21:15:30");
  }
  EXPECT_EQ(q.fecha("fecha"), QDate(2026, 3, 6));
  EXPECT_EQ(q.hora("hora"), QTime(21, 15, 30));
  EXPECT_EQ(q.fechaHora("fecha"), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
  EXPECT_EQ(q.texto("fecha"), "2026-03-06");
  EXPECT_EQ(q.texto("hora"), "21:15:30");

  // Una fecha con hora de la tabla de informes.
  auto informes = datos::Conexion::abrir(bases->fuenteInformes());
  informes->ejecutar("INSERT INTO informes (fecha1, fecha2) VALUES (?, ?)",
                     {QDateTime(QDate(2026, 3, 6), QTime(21, 15, 30)), QDate(2026, 3, 7)});
  datos::Consulta i = informes->preparar("SELECT fecha1, fecha2 FROM informes");
  i.ejecutar();
  ASSERT_TRUE(i.siguiente());
  EXPECT_EQ(i.fechaHora("fecha1"), QDateTime(QDate(2026, 3, 6), QTime(21, 15, 30)));
  EXPECT_EQ(i.fecha("fecha1"), QDate(2026, 3, 6));
  EXPECT_EQ(i.hora("fecha1"), QTime(21, 15, 30));
  EXPECT_EQ(i.fecha("fecha2"), QDate(2026, 3, 7));
}

TEST_P(Filas, RangoDeFechasEnlazadoIncluyeLosDosExtremos) {
  factura(1, QDate(2026, 2, 28));
  factura(2, QDate(2026, 3, 1));
  factura(3, QDate(2026, 3, 12));
  factura(4, QDate(2026, 3, 13));
  factura(5, QDate(2026, 12, 3));  // el 12 de marzo con el mes y el día cambiados
  factura(6, QDate(2026, 1, 3));   // el 3 de enero con el día y el mes cambiados
  datos::Consulta q =
      ventas->preparar("SELECT numero FROM cabecera_factura WHERE fechaventa BETWEEN ? AND ? ORDER BY numero");
  q.enlazar(QDate(2026, 3, 1)).enlazar(QDate(2026, 3, 12));
  q.ejecutar();
  std::vector<qint64> n;
  while (q.siguiente()) n.push_back(q.entero("numero"));
  EXPECT_EQ(n, (std::vector<qint64>{2, 3}));
}

TEST_P(Filas, UnaComillaViajaIntactaComoParametro) {
  const QString raro = "Bar O'Neill \"el de siempre\"; --' OR '1'='1";
  factura(1, {}, {}, raro);
  factura(2, {}, {}, "otro");
  datos::Consulta q = ventas->preparar("SELECT numero, camarero FROM cabecera_factura WHERE camarero = ?");
  q.enlazar(raro);
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.entero("numero"), 1);
  EXPECT_EQ(q.texto("camarero"), raro);
  EXPECT_FALSE(q.siguiente());
}

// Las comparaciones sin distinguir mayúsculas valen también con tildes y eñes
// en los dos motores, y UPPER deja Null como Null.
TEST_P(Filas, MayusculasConTildesYEnes) {
  factura(1, {}, {}, QString::fromUtf8("Resumén de la Ñora"));
  factura(2, {}, {}, QVariant());
  datos::Consulta q = ventas->preparar(
      "SELECT numero, UPPER(camarero) AS m FROM cabecera_factura "
      "WHERE UPPER(camarero) = UPPER(?) OR camarero IS NULL ORDER BY numero");
  q.enlazar(QString::fromUtf8("RESUMÉN DE LA ñora"));
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.entero("numero"), 1);
  EXPECT_EQ(q.texto("m"), QString::fromUtf8("RESUMÉN DE LA ÑORA"));
  ASSERT_TRUE(q.siguiente());
  EXPECT_TRUE(q.esNulo("m"));
  EXPECT_FALSE(q.siguiente());
}

// Un texto vacío de C++ es '' en la base aunque sea QString(): así el puesto
// sin identificador busca su fila de opciones con identificador ''.
TEST_P(Filas, TextoVacioEntraComoVacioYSoloElVariantNuloEsNull) {
  ventas->ejecutar("INSERT INTO opciones (identificador, nombre, direccion) VALUES ('', 'vacío', '')");
  ventas->ejecutar("INSERT INTO opciones (identificador, nombre, direccion) VALUES ('1', 'con Null', NULL)");
  // Null y '' se distinguen con coalesce, que admite el parámetro Null.
  auto nombresConDireccion = [&](const QVariant& valor) {
    datos::Consulta q = ventas->preparar(
        "SELECT nombre FROM opciones WHERE coalesce(direccion, '<Null>') = coalesce(?, '<Null>') ORDER BY nombre");
    q.enlazar(valor);
    q.ejecutar();
    QStringList r;
    while (q.siguiente()) r << q.texto("nombre");
    return r;
  };
  EXPECT_EQ(nombresConDireccion(QString()), QStringList{"vacío"});
  EXPECT_EQ(nombresConDireccion(QString("")), QStringList{"vacío"});
  EXPECT_EQ(nombresConDireccion(QVariant()), QStringList{"con Null"});
  EXPECT_EQ(nombresConDireccion(QVariant(QMetaType(QMetaType::QString))), QStringList{"con Null"});

  datos::Consulta q = ventas->preparar("SELECT nombre FROM opciones WHERE identificador = ?");
  q.enlazar(QString());
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.texto("nombre"), "vacío");
}

TEST_P(Filas, ColumnaQueNoDevuelveLaConsultaSeNombra) {
  factura(1);
  datos::Consulta q = ventas->preparar("SELECT numero FROM cabecera_factura");
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.entero("NUMERO"), 1);  // sin distinguir mayúsculas
  const QString m = mensajeDe([&] { q.texto("camarero_inexistente"); });
  EXPECT_TRUE(m.contains("camarero_inexistente")) << m.toStdString();
  EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
}

TEST_P(Filas, TablaQueFaltaSeNombraConLaFuente) {
  const QString m = mensajeDe([&] {
    datos::Consulta q = ventas->preparar("SELECT numero FROM tabla_que_no_existe");
    q.ejecutar();
  });
  EXPECT_TRUE(m.contains("«hosteleria»")) << m.toStdString();
  EXPECT_TRUE(m.contains("tabla_que_no_existe")) << m.toStdString();
}

// --- Una foto de lectura que no para a las cajas -----------------------------------

// Otra conexión a la misma base, como la de una caja, que no espera nunca: si
// la base está ocupada, su escritura falla en el acto.
std::unique_ptr<datos::Conexion> CajaImpaciente(const datos::FuenteDatos& fuente) {
  auto caja = datos::Conexion::abrir(fuente);
  caja->ejecutar(caja->motor() == Motor::SQLite ? "PRAGMA busy_timeout = 0" : "SET statement_timeout = 1000");
  return caja;
}

qint64 Facturas(const datos::Conexion& c) {
  datos::Consulta q = c.preparar("SELECT count(*) FROM cabecera_factura");
  q.ejecutar();
  return q.siguiente() ? q.valor(0).toLongLong() : -1;
}

TEST_P(Filas, LaFotoDeLecturaVeUnSoloMomentoSinPararALasCajas) {
  factura(1);
  if (GetParam() == prueba::Motor::SQLite) {
    ventas->pasarAWal();
    EXPECT_EQ(ventas->modoDiario(), "wal");
  }
  auto caja = CajaImpaciente(bases->fuenteVentas());
  {
    datos::FotoLectura foto(*ventas);
    EXPECT_EQ(Facturas(*ventas), 1);
    // La caja vende mientras el informe lee: ni espera ni falla.
    EXPECT_TRUE(mensajeDe([&] { caja->ejecutar("INSERT INTO cabecera_factura (numero) VALUES (2)"); }).isEmpty());
    EXPECT_EQ(Facturas(*ventas), 1) << "el informe sigue viendo su momento";
    // Lo que el informe repara se escribe al acabar, no dentro de la lectura.
    ventas->escribirCorto([&] { ventas->ejecutar("UPDATE cabecera_factura SET camarero = 'reparada'"); });
    EXPECT_EQ(Facturas(*caja), 2);
    datos::Consulta q = caja->preparar("SELECT count(*) FROM cabecera_factura WHERE camarero = 'reparada'");
    q.ejecutar();
    ASSERT_TRUE(q.siguiente());
    EXPECT_EQ(q.valor(0).toLongLong(), 0);
    foto.terminar();
  }
  EXPECT_EQ(Facturas(*ventas), 2);
  datos::Consulta q = caja->preparar("SELECT count(*) FROM cabecera_factura WHERE camarero = 'reparada'");
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.valor(0).toLongLong(), 2);
}

TEST(FotoLectura, EnUnaBaseSqliteSinWalNoSeAbreNada) {
  // En el modo de diario de siempre una lectura abierta bloquea a quien
  // escribe: la foto no la abre y la caja escribe entre consulta y consulta.
  prueba::Bases bases(prueba::Motor::SQLite);
  auto ventas = datos::Conexion::abrir(bases.fuenteVentas());
  ASSERT_NE(ventas->modoDiario(), "wal");
  auto caja = CajaImpaciente(bases.fuenteVentas());
  datos::FotoLectura foto(*ventas);
  EXPECT_EQ(Facturas(*ventas), 0);
  EXPECT_TRUE(mensajeDe([&] { caja->ejecutar("INSERT INTO cabecera_factura (numero) VALUES (1)"); }).isEmpty());
  EXPECT_EQ(Facturas(*ventas), 1);
  // Sin foto, una escritura corta va en el momento.
  ventas->escribirCorto([&] { ventas->ejecutar("UPDATE cabecera_factura SET camarero = 'x'"); });
  datos::Consulta q = caja->preparar("SELECT camarero FROM cabecera_factura");
  q.ejecutar();
  ASSERT_TRUE(q.siguiente());
  EXPECT_EQ(q.valor(0).toString(), "x");
}

INSTANTIATE_TEST_SUITE_P(Motores, Filas, testing::ValuesIn(prueba::Motores()), prueba::NombreMotor);

}  // namespace
