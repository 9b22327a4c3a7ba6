import type { ComponentType } from 'react';
import { HrmsTabPage } from './tab_pages';
import { HrmsWorkspace, TitledPage } from './hrms_workspace';
import { LeavesPage } from './time/leaves_page';
import { AttendanceOverviewPage } from './time/attendance_overview';
import { AllTimesheetsPage } from './time/all_timesheets_page';
import { MyPayrollPage } from './pay/my_payroll_page';
import { PayrollView } from './pay/payroll_view';
import { PEOPLE_VIEW_PAGES } from './people/pages';
import { OnboardingPage } from './lifecycle/onboarding_page';
import { OffboardingCasesPage } from './lifecycle/offboarding_page';
import { AlumniPage } from './lifecycle/alumni_page';
import { PerformanceCyclesPage } from './talent/performance_cycles_page';
import { MyTimesheetPage } from './self/my_timesheet_page';
import { CompanyPolicyPage } from './policies/company_policy_page';

/** A view that shows a tab's page under its own title (null: padded, without a title). */
const tabView = (tab: string, title: string | null, tourId?: string): ComponentType =>
  function TabView() {
    return (
      <TitledPage title={title} tourId={tourId}>
        <HrmsTabPage id={tab} />
      </TitledPage>
    );
  };

/** A view whose page is its own; for now its title row. */
const ownPage = (title: string | null): ComponentType =>
  function OwnPage() {
    return <TitledPage title={title} />;
  };

/** A view that draws its own title row, padded like the others. */
const padded = (Page: ComponentType): ComponentType =>
  function PaddedPage() {
    return (
      <TitledPage title={null}>
        <Page />
      </TitledPage>
    );
  };

/** The page of every HR view. */
export const VIEW_PAGES: Record<string, ComponentType> = {
  hrms: HrmsWorkspace,
  structure: tabView('structure', 'Structure'),
  'org-chart': tabView('org-chart', 'Org Chart'),
  shifts: tabView('shifts', null),
  calendar: tabView('calendar', 'Calendar'),
  analytics: tabView('analytics', 'Analytics'),
  'my-attendance': tabView('attendance', null, 'screen-my-attendance'),
  'my-leaves': tabView('leave', null, 'screen-my-leaves'),
  compensation: tabView('compensation', 'Compensation'),
  benefits: tabView('benefits', 'Benefits'),
  probation: tabView('probation', 'Probation'),
  travel: tabView('travel', 'Travel'),
  relations: tabView('relations', null),
  approvals: tabView('approvals', null),
  automation: tabView('automation', 'Automation'),
  integrations: tabView('integrations', 'Integrations'),
  'hr-copilot': tabView('ai', 'HR Copilot'),
  workforce: tabView('workforce', 'Workforce'),
  expenses: tabView('expenses', null),
  loans: tabView('loans', null),
  preboarding: tabView('preboarding', null),
  development: tabView('development', null),
  career: tabView('career', null),
  documents: tabView('documents', null),
  policies: tabView('policies', null),
  requisitions: tabView('requisitions', null),
  employees: ownPage('Employees'),
  'employee-detail': ownPage(null),
  departments: ownPage('Departments'),
  designations: ownPage('Designations'),
  leaves: function Leaves() {
    return <TitledPage title={null}><LeavesPage /></TitledPage>;
  },
  attendance: function Attendance() {
    return <TitledPage title="Attendance"><AttendanceOverviewPage /></TitledPage>;
  },
  timesheets: function Timesheets() {
    return <TitledPage title="All Timesheets"><AllTimesheetsPage /></TitledPage>;
  },
  payroll: padded(PayrollView),
  'performance-reviews': padded(PerformanceCyclesPage),
  onboarding: padded(OnboardingPage),
  offboarding: padded(OffboardingCasesPage),
  alumni: padded(AlumniPage),
  learning: ownPage('Learning'),
  engagement: ownPage('Engagement'),
  'company-policy': CompanyPolicyPage,
  'my-timesheet': MyTimesheetPage,
  'my-payroll': padded(MyPayrollPage),
  'my-performance': tabView('performance', 'My Performance'),
  'my-benefits': ownPage('My Benefits'),
  'my-expenses': ownPage('My Expenses'),
  'my-learning': ownPage('My Learning'),
  'my-career': ownPage('My Career'),
  'my-engagement': ownPage('My Engagement'),
  ...PEOPLE_VIEW_PAGES,
};
