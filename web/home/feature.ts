// Home: the role dashboards as the home view and the HR dashboard.
import { House } from 'lucide-react';
import { defineFeature, LINK_ID, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'home': NoParams;
    'hr-dashboard': NoParams;
  }
}

const ORGANISATION_HOME = new RegExp(`/organisations/${LINK_ID}/home/?$`);

export const homeFeature = defineFeature({
  id: 'home',
  views: [
    { id: 'home', phoneTitle: 'Home', icon: House, access: [], linkable: true, page: () => import('./components/home_dispatcher').then((m) => ({ default: m.HomeDispatcher })) },
    { id: 'hr-dashboard', access: ['hrms.access'], helpModule: 'hrms', linkable: true, page: () => import('./components/hr_dashboard').then((m) => ({ default: m.HrDashboard })) },
  ],
  navigation: [
    { group: 'main', order: 10, view: 'home', label: 'Home' },
  ],
  notificationRules: [
    // An employee record, or the organisation's home, opens the home view.
    { order: 10, route: (p, type) => (type === 'employee' || ORGANISATION_HOME.test(p) ? { view: 'home' } : null) },
  ],
});
