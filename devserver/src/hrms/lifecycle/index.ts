import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import { registerOffboardingRoutes } from './offboarding.ts';
import { registerOnboardingRoutes } from './onboarding.ts';

/** The employee lifecycle: onboarding (templates and instances), offboarding cases and the alumni they leave. */
export function registerLifecycleRoutes(router: Router, app: App): void {
  registerOnboardingRoutes(router, app);
  registerOffboardingRoutes(router, app);
}
