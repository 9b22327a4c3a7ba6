import type { FeatureRuntime, SearchSource } from '../app/manifest';
import { MyAccountSection } from './components/self/account_section';

/** The server's employees, leave requests and attendance corrections open the HRMS. */
export const hrResults: SearchSource = {
  id: 'hrms',
  order: 90,
  serverKinds: {
    employee: { label: 'Employee', entry: () => ({ view: 'hrms' }) },
    'hrms-leave': { label: 'Leave request', entry: () => ({ view: 'hrms' }) },
    'hrms-attendance': { label: 'Attendance correction', entry: () => ({ view: 'hrms' }) },
  },
};

/** HR at start-up: its results of the search palette, and the member's own account page in the settings. */
export const hrRuntime: FeatureRuntime = { search: [hrResults], settingsSections: { account: MyAccountSection } };
