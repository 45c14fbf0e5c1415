// A screen that asks its record library and keeps its transaction.
void Save(Ado::Connection* cn)
{
    cn->BeginTrans();
    Records::SaveStaff(*cn, code);
    cn->CommitTrans();
}
