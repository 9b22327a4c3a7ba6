import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import { registerAlumniRoutes } from './alumni.ts';
import { registerOffboardingRoutes } from './offboarding.ts';
import { registerOnboardingRoutes } from './onboarding.ts';
import { registerProbationRoutes } from './probation.ts';

/** The employee lifecycle: onboarding (templates and instances), probation, offboarding cases and the alumni they leave. */
export function registerLifecycleRoutes(router: Router, app: App): void {
  registerOnboardingRoutes(router, app);
  registerOffboardingRoutes(router, app);
  registerProbationRoutes(router, app);
  registerAlumniRoutes(router, app);
}
