import type { App } from '../../core/app.ts';
import type { Router } from '../../core/router.ts';
import './attendance.ts';
import './leave.ts';
import { registerCalendarRoutes } from './calendar.ts';
import { registerShiftRoutes } from './shifts.ts';
import { registerTimesheetRoutes } from './timesheets.ts';
import { registerTimeEntryRoutes } from './time_entries.ts';

/** Time: attendance corrections, leave, the HR calendar, shifts, timesheets, and members' time entries with their unlock grants, beyond the shared family routes. */
export function registerTimeRoutes(router: Router, app: App): void {
  registerCalendarRoutes(router, app);
  registerShiftRoutes(router, app);
  registerTimesheetRoutes(router, app);
  registerTimeEntryRoutes(router, app);
}
