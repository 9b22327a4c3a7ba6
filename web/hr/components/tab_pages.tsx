import type { ComponentType } from 'react';
import { MyAttendancePage } from './time/my_attendance';
import { LeaveTabPage } from './time/leave_page';
import { HrCalendarPage } from './time/hr_calendar';
import { TimesheetsTab } from './time/timesheets_tab';
import { ShiftsPage } from './time/shifts_page';
import { HrOverviewTab } from './time/hr_overview';
import { HrAnalyticsTab } from './time/hr_analytics';
import { ExpensesPage } from './pay/expenses_page';
import { PayrollTab } from './pay/payroll_tab';
import { PEOPLE_TAB_PAGES } from './people/pages';
import { OPS_TAB_PAGES } from './ops/pages';
import { TALENT_TAB_PAGES } from './talent/pages';
import { PolicyAdminPage } from './policies/policy_admin_page';
import { CompanyPolicyPage } from './policies/company_policy_page';
import { ProbationTab } from './lifecycle/probation_tab';
import { OffboardingTab } from './lifecycle/offboarding_tab';
import { AlumniPage } from './lifecycle/alumni_page';

/** HR's policies; members who may only view them get their own signing screen. */
const PoliciesTab = () => <PolicyAdminPage readerPage={CompanyPolicyPage} />;

/** The time tabs' pages. */
const TIME_PAGES: Record<string, ComponentType> = {
  overview: HrOverviewTab,
  analytics: HrAnalyticsTab,
  leave: LeaveTabPage,
  attendance: MyAttendancePage,
  calendar: HrCalendarPage,
  timesheets: TimesheetsTab,
  shifts: ShiftsPage,
  ...OPS_TAB_PAGES,
  ...TALENT_TAB_PAGES,
  policies: PoliciesTab,
  probation: ProbationTab,
  offboarding: OffboardingTab,
  alumni: AlumniPage,
};

/** One tab's page; tabs whose pages are not built yet show an empty body under their title. */
export function HrmsTabPage({ id }: { id: string }) {
  const Page = TIME_PAGES[id];
  if (Page) {
    return (
      <div data-testid={`hrms-tab-${id}`}>
        <Page />
      </div>
    );
  }
  if (id === 'payroll') return <PayrollTab />;
  if (id === 'expenses') return <ExpensesPage />;
  const People = PEOPLE_TAB_PAGES[id];
  if (People)
    return (
      <div data-testid={`hrms-tab-${id}`}>
        <People />
      </div>
    );
  return <div data-testid={`hrms-tab-${id}`} />;
}
