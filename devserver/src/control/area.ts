import type { Area } from '../core/app.ts';
import { registerControlRoutes } from './control.ts';
import { FaultTable } from './faults.ts';
import { registerHrmsControlRoutes } from './hrms_control.ts';

/** The test control under /__control/ and its injected faults; present only when the server is started for tests. */
export const controlArea: Area = {
  name: 'control',
  register({ app, router, hub, intercept, onReset, reset }) {
    if (!app.config.testControl) return;
    const faults = new FaultTable();
    intercept((req, res, method, path) => (path.startsWith('/__control/') ? Promise.resolve(false) : faults.apply(req, res, method, path)));
    onReset(() => faults.clear());
    registerControlRoutes(router, app, { faults, hub, reset });
    registerHrmsControlRoutes(router, app);
  },
};
