// Test doubles: a fake network, routes, shell and SQL plug-in, and a toast log.
export * from './fake_network';
export * from './fake_routes';
export * from './fake_shell';
export * from './shell_sql_double';
export * from './toast_log';
