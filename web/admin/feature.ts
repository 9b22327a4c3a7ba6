// Organisation administration: the admin console, the members directory, assets, tickets (the help centre's tab of support tickets) and the platform console.
import { LayoutGrid, Receipt, Shield, Users } from 'lucide-react';
import { defineFeature, type NoParams } from '../app/manifest';

declare module '../app/manifest' {
  interface ViewParamsByView {
    'admin': { adminSection?: string };
    'members': NoParams;
    'assets': NoParams;
    'tickets': NoParams;
    'platform': NoParams;
  }
}

/** Each view's page, loaded on first use. */
const membersPage = () => import('./components/members/members_page').then((m) => ({ default: m.MembersPage }));
const assetsPage = () => import('./components/assets/assets_page').then((m) => ({ default: m.AssetsPage }));
const ticketsPage = () => import('./components/tickets/tickets_page').then((m) => ({ default: m.TicketsPage }));
const consolePage = () => import('./components/console/admin_console_page').then((m) => ({ default: m.AdminConsolePage }));

export const adminFeature = defineFeature({
  id: 'admin',
  views: [
    { id: 'admin', phoneTitle: 'Admin', icon: Shield, access: ['admin.user.manage', 'admin.role.manage', 'admin.organization.settings', 'admin.audit.view', 'admin.permission.manage', 'hrms.employee.create', 'hrms.attendance.manage', 'interview.job.create', 'interview.interview.evaluate'], helpModule: 'admin', page: consolePage },
    { id: 'members', phoneTitle: 'Members', icon: Users, access: ['collaboration.access'], linkable: true, page: membersPage },
    { id: 'assets', icon: LayoutGrid, access: ['admin.asset.view', 'admin.user.manage', 'admin.role.manage', 'admin.organization.settings'], helpModule: 'admin', linkable: true, page: assetsPage },
    { id: 'tickets', icon: Receipt, access: ['collaboration.ticket.view'], page: ticketsPage },
    { id: 'platform', icon: Shield, access: ['admin.system.settings'], helpModule: 'admin' },
  ],
  navigation: [
    { group: 'recruiterAdmin', order: 10, view: 'admin', label: 'Administration' },
    { group: 'administration', order: 20, view: 'members', label: 'Users' },
    { group: 'administration', order: 10, view: 'assets', label: 'Assets' },
    { group: 'administration', order: 30, view: 'tickets', label: 'Tickets' },
    { group: 'hrOperations', order: 50, view: 'tickets', label: 'Tickets' },
    { group: 'platform', order: 10, view: 'platform', label: 'Platform' },
  ],
  notificationRoutes: {
    'asset': 'members',
  },
  helpTabs: [{ id: 'tickets', label: 'Support Tickets', order: 10, tab: () => import('./help/tickets_tab') }],
  runtime: () => import('./runtime').then((m) => m.adminRuntime),
  emailSetupStep: () => import('./components/email_setup_step').then((m) => ({ default: m.EmailSetupStep })),
});
