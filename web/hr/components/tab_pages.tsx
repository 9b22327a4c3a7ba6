import { MyAttendancePage } from './time/my_attendance';
import { LeaveTabPage } from './time/leave_page';
import { HrCalendarPage } from './time/hr_calendar';

/** One tab's page; tabs whose pages are not built yet show an empty body under their title. */
export function HrmsTabPage({ id }: { id: string }) {
  if (id === 'leave') return <LeaveTabPage />;
  if (id === 'attendance') return <MyAttendancePage />;
  if (id === 'calendar') return <HrCalendarPage />;
  return <div data-testid={`hrms-tab-${id}`} />;
}
