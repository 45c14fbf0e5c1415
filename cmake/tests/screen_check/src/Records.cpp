// A record library runs its statements.
Ado::Recordset ReadStaff(Ado::Connection& cn) { return cn.Query("SELECT CHARGE_CD FROM MCHARGE"); }
