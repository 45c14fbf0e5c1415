// A screen that reads the staff master itself.
void Show(Ado::Connection* cn)
{
    auto rs = cn->Query(QStringLiteral("SELECT CHARGE_NM FROM MCHARGE WHERE CHARGE_CD = ") + Ado::Sql::Text(code));
}
