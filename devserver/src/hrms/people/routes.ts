/** The people routes of HR: employees, their profiles, departments, designations, the org chart and the document vault. */
import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import { registerDocumentRoutes } from './documents.ts';
import { registerEmployeeRoutes } from './employees.ts';
import { registerProfileRoutes } from './profile.ts';
import { registerStructureRoutes } from './structure.ts';

export function registerPeopleRoutes(router: Router, app: App): void {
  registerEmployeeRoutes(router, app);
  registerProfileRoutes(router, app);
  registerStructureRoutes(router, app);
  registerDocumentRoutes(router, app);
}
