import { Fragment, useMemo } from 'react';
import { MessageSquarePlus, Moon, PanelLeftClose, PanelLeftOpen, Users } from 'lucide-react';
import { homeRoleClass } from '@zentrova-one/authorization';
import { Tooltip, TooltipContent, TooltipTrigger, cn } from '@zentrova-one/ui';
import { useShallow } from 'zustand/react/shallow';
import { canAccessView, useAppStore } from '../../navigation';
import { usePermissionContext } from '../../permissions';
import { useUserPreferences, useMyContext } from '../../query';
import { isNavItemActive, navigationFor, type NavItem } from '../lib/nav_groups';
import { viewIcon } from './view_icons';

export const SIDEBAR_TEXT = {
  navigation: 'Navigation',
  users: 'Users',
  newMessage: 'New message',
  toggleTheme: 'Toggle theme',
  collapse: 'Collapse sidebar',
  expand: 'Expand sidebar',
};
const T = SIDEBAR_TEXT;

function NavLink({ item, collapsed, active, onClick }: { item: Pick<NavItem, 'view' | 'label'>; collapsed: boolean; active: boolean; onClick(): void }) {
  const Icon = viewIcon(item.view);
  const link = (
    <button
      type="button"
      onClick={onClick}
      aria-current={active ? 'page' : undefined}
      aria-label={collapsed ? item.label : undefined}
      data-view={item.view}
      data-tour-id={`nav-${item.view}`}
      className={cn(
        'flex w-full items-center gap-2.5 rounded-md px-2.5 py-1.5 text-left text-sm',
        collapsed && 'justify-center px-0',
        active ? 'bg-primary/12 font-medium text-primary' : 'text-text-secondary hover:bg-border/50 hover:text-text',
      )}
    >
      <Icon aria-hidden className="size-4 shrink-0" />
      {!collapsed && <span className="truncate">{item.label}</span>}
    </button>
  );
  if (!collapsed) return link;
  return (
    <Tooltip>
      <TooltipTrigger asChild>{link}</TooltipTrigger>
      <TooltipContent side="right">{item.label}</TooltipContent>
    </Tooltip>
  );
}

/** The desktop navigation column: the member's groups, the self-service links and the footer actions. */
export function SidebarNav() {
  const { user } = usePermissionContext();
  const preferences = useUserPreferences().data;
  const isPlatformOrganisation = useMyContext().data?.isPlatformOrganisation === true;
  const collapsed = useAppStore((s) => s.sidebarCollapsed);
  const active = useAppStore(
    useShallow((s) => ({ activeView: s.activeView, hrmsTab: s.hrmsTab, projectsTab: s.projectsTab, interviewTab: s.interviewTab })),
  );
  const theme = useAppStore((s) => s.theme);
  const { setActiveView, toggleSidebar, setTheme } = useAppStore.getState();
  const column = useMemo(
    () => navigationFor({ user, roleClass: homeRoleClass(user), isPlatformOrganisation, preferences: preferences as Record<string, unknown> | undefined }),
    [user, isPlatformOrganisation, preferences],
  );
  const go = (item: NavItem) =>
    setActiveView(item.view, { hrmsTab: item.hrmsTab, projectsTab: item.projectsTab, interviewTab: item.interviewTab });

  const groups = (list: typeof column.top) =>
    list.map((group, index) => (
      <Fragment key={group.id}>
        {index > 0 && <hr className="my-2 border-border" />}
        <ul data-group={group.id} className="flex flex-col gap-0.5">
          {group.items.map((item) => (
            <li key={`${item.view}:${item.label}`}>
              <NavLink item={item} collapsed={collapsed} active={isNavItemActive(item, active)} onClick={() => go(item)} />
            </li>
          ))}
        </ul>
      </Fragment>
    ));

  return (
    <nav
      aria-label={T.navigation}
      data-testid="sidebar-nav"
      className={cn('flex h-full shrink-0 flex-col border-r border-border bg-surface-elevated', collapsed ? 'w-14' : 'w-56 lg:w-64 xl:w-[302px]')}
    >
      <div className={cn('flex h-14 items-center gap-2 px-3', collapsed && 'justify-center px-0')}>
        <img src="/Zentrova-cube.png" alt="" className="size-7" />
        {!collapsed && (
          <span className="text-base font-semibold text-text">
            Zentrova <span className="text-primary">One</span>
          </span>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto px-2 pb-2">
        {groups(column.top)}
        {column.bottom.length > 0 && <div className="mt-4 border-t border-border pt-2">{groups(column.bottom)}</div>}
      </div>
      <div className={cn('flex gap-1 border-t border-border p-2', collapsed ? 'flex-col items-center' : 'items-center')}>
        {canAccessView(user, 'members') && <FooterButton label={T.users} icon={Users} onClick={() => setActiveView('members')} />}
        {canAccessView(user, 'dm') && <FooterButton label={T.newMessage} icon={MessageSquarePlus} onClick={() => setActiveView('dm')} />}
        <FooterButton label={T.toggleTheme} icon={Moon} onClick={() => setTheme(theme === 'dark' ? 'light' : 'dark')} />
        <FooterButton
          label={collapsed ? T.expand : T.collapse}
          icon={collapsed ? PanelLeftOpen : PanelLeftClose}
          onClick={toggleSidebar}
        />
      </div>
    </nav>
  );
}

function FooterButton({ label, icon: Icon, onClick }: { label: string; icon: typeof Users; onClick(): void }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button type="button" aria-label={label} onClick={onClick} className="rounded-md p-2 text-text-secondary hover:bg-border/50 hover:text-text">
          <Icon aria-hidden className="size-4" />
        </button>
      </TooltipTrigger>
      <TooltipContent side="top">{label}</TooltipContent>
    </Tooltip>
  );
}
