import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import { registerApprovalRoutes } from './approvals.ts';
import { registerAssetRoutes } from './assets.ts';
import { registerAutomationRoutes } from './automation.ts';
import { registerCaseRoutes } from './cases.ts';

/** HR operations: employee relations cases, approval workflows, automation rules and company assets. */
export function registerOpsRoutes(router: Router, app: App): void {
  registerCaseRoutes(router, app);
  registerApprovalRoutes(router, app);
  registerAssetRoutes(router, app);
  registerAutomationRoutes(router, app);
}
