import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import { registerApprovalRoutes } from './approvals.ts';
import { registerCaseRoutes } from './cases.ts';

/** HR operations: employee relations cases and approval workflows. */
export function registerOpsRoutes(router: Router, app: App): void {
  registerCaseRoutes(router, app);
  registerApprovalRoutes(router, app);
}
