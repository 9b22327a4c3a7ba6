import type { ComponentType, ReactNode } from 'react';
import type { LucideIcon } from 'lucide-react';
import type { PermissionUser } from '@zentrova-one/authorization';
import type { OrganisationScopedStore, ParamsOf, ViewId, ViewParams } from '../navigation';
import type { NotificationRule } from '../notifications';
import type { RealtimeHandlers } from '../realtime';
import type { CreateKind } from './create_dialog_store';
import type { HelpTab } from './help_tabs';

/**
 * What a feature tells the frame about itself: its views, navigation entries,
 * details-panel sections, notification routes, help module and the rest. The
 * frame renders whatever the features in `app/features.ts` register and
 * imports nothing else of theirs.
 */

/** A page module loaded on first use; the first screen carries none of them. */
export type PageLoader = () => Promise<{ default: ComponentType }>;

/** The tutorial modules of the help centre. */
export type HelpModule = 'dashboard' | 'collaboration' | 'hrms' | 'interview' | 'admin';

export interface ViewDefinition {
  id: ViewId;
  /** Its name in the palette and the tour card; absent: its phone title, else its first navigation label, else the id in words. */
  label?: string;
  /** The phone header's title while the view is shown; absent: the product name. */
  phoneTitle?: string;
  /** Its icon in navigation; absent: a neutral one. */
  icon?: LucideIcon;
  /** Any one of these permissions opens it; an empty list opens it to every member. */
  access: readonly string[];
  /** Any permission beginning with this also opens it. */
  accessPrefix?: string;
  /** The tutorial module the contextual help offers first; absent: "collaboration". */
  helpModule?: HelpModule;
  /** A notification link /organisations/<org>/<view> may open it. */
  linkable?: boolean;
  /** Its page, loaded on first use; absent while the page is not built (the placeholder page shows). */
  page?: PageLoader;
}

/** The groups of the navigation column; which groups a role sees is the frame's choice. */
export type NavGroupId =
  | 'main' | 'projects' | 'interview' | 'social' | 'growth' | 'office' | 'recruitment' | 'administration'
  | 'hrPeople' | 'hrTime' | 'hrPay' | 'hrLifecycle' | 'hrTalent' | 'hrOperations' | 'platform' | 'selfService'
  | 'recruiterAdmin';

/** One link of the navigation column. */
export interface NavItem {
  view: ViewId;
  label: string;
  /** Hidden for candidates, guests and external members. */
  internalOnly?: boolean;
  /** Further views that mark it active. */
  activeViews?: readonly ViewId[];
  /** A member preference that must be on. */
  prefKey?: string;
  /** Any one of these is required besides the view's own access. */
  permissions?: readonly string[];
  hrmsTab?: string;
  projectsTab?: string;
  interviewTab?: string;
}

/** Where a navigation item sits: its group and its place in it (lower first). */
export interface NavEntry extends NavItem {
  group: NavGroupId;
  order: number;
}

/** What the details panel hands its section: the active view, one of the section's. */
export interface DetailsSectionProps {
  view: ViewId;
}

/** A section of the details panel, shown while one of its views is active; loaded when first shown. */
export interface DetailsSection {
  views: readonly ViewId[];
  section: () => Promise<{ default: ComponentType<DetailsSectionProps> }>;
}

/** What the frame hands a create dialog: it closes it (after a record is made, the dialog opens its view itself). */
export interface CreateDialogProps {
  onClose(): void;
}

/** A create dialog's module, loaded when the member first opens it. */
export type CreateDialogLoader = () => Promise<{ default: ComponentType<CreateDialogProps> }>;

/**
 * One item of the sidebar's quick-action menu. It opens the feature's dialog
 * (`dialog`, shown by the frame while `openCreateDialog(kind)` holds it) or a
 * view (`view`, for a record that is made on its page); one without either is
 * not offered.
 */
export interface CreateActionDefinition {
  kind: CreateKind;
  label: string;
  icon: LucideIcon;
  /** The permission that offers it; an action that opens a view also needs the view's access. */
  permission: string;
  /** Its place in the menu (lower first). */
  order: number;
  dialog?: CreateDialogLoader;
  view?: ViewId;
}

/** One line of the search palette. */
export interface PaletteEntry {
  id: string;
  /** Its kind as the palette's tabs filter it ("Channel", "Project", "Member", ...). */
  type: string;
  title: string;
  subtitle: string;
  preview?: string;
  view: string;
  params?: ViewParams & { workspaceId?: string };
  /** A fellow member: choosing it opens a direct conversation (the `openMember` of a search source). */
  userId?: string;
  sourceKey?: string;
}

/** An answer item of GET /search. */
export interface SearchResult {
  id: string;
  resourceType: string;
  resourceId: string;
  title?: string | null;
  content?: string | null;
  metadata?: { channelId?: string; projectId?: string; meetingId?: string } | null;
  updatedAt?: string | null;
}

/**
 * How the palette shows the server's results of one `resourceType`: the kind's label and what a
 * result opens (a view, its parameters; or a fellow member, `userId`, for the source that offers `openMember`).
 */
export interface ServerResultKind {
  label: string;
  entry(result: SearchResult): Pick<PaletteEntry, 'view' | 'params' | 'userId'>;
}

/** Server result kinds by their `resourceType`. */
export type ServerResultKinds = Readonly<Record<string, ServerResultKind>>;

/** What a search source knows of the moment: the member, whether the palette is open, the active workspace. */
export interface SearchContext {
  user: PermissionUser | null;
  open: boolean;
  activeWorkspaceId: string | null;
}

/** What a search source adds to the palette; every part may be left out. */
export interface SearchFindings {
  /** Entries listed before the server's answers. */
  entries?: readonly PaletteEntry[];
  /** Entries listed after the server's answers, which take their place (the administration's sections). */
  trailing?: readonly PaletteEntry[];
  /** Choices of the palette's workspace filter. */
  workspaces?: readonly { id: string; name: string }[];
  /** Choices of the palette's author filter. */
  authors?: readonly { id: string; name: string }[];
  /** Opens the entry of a fellow member (an entry with `userId`); one source of the app offers it. */
  openMember?(userId: string): Promise<void>;
}

/**
 * A feature's part of the search palette. `useFindings` is a hook the palette
 * calls on every render (the sources are fixed once the runtimes are loaded,
 * so the hooks are always called in the same order); it returns the same
 * object while nothing changed. `serverKinds` are the kinds of the server's
 * results the feature owns: how each is labelled and what it opens. A source
 * may offer either or both.
 */
export interface SearchSource {
  id: string;
  /** Lower first among the entries. */
  order: number;
  useFindings?(context: SearchContext): SearchFindings;
  serverKinds?: ServerResultKinds;
}

/** What the workspace sidebar hands a feature's section of it. */
export interface SidebarSectionProps {
  user: PermissionUser | null;
  /** Opens a view and closes the drawer the sidebar sits in. */
  go<V extends ViewId>(view: V, params?: ParamsOf<V>): void;
  /** The view's navigation icon. */
  icon(view: ViewId): ReactNode;
}

/** A section of the workspace sidebar, shown to a member with any one of `permissions`. */
export interface SidebarSection {
  id: string;
  /** Lower first (channels 1, direct messages 2, projects 10, meetings 20). */
  order: number;
  permissions: readonly string[];
  component: ComponentType<SidebarSectionProps>;
}

/**
 * A tab of the help centre that a feature adds after the frame's own (tutorials, frequently asked
 * questions); its module is loaded when the member first opens it.
 */
export interface HelpTabDefinition {
  /** The name a link into the help centre uses for it. */
  id: HelpTab;
  label: string;
  /** Its place among the features' tabs (lower first). */
  order: number;
  tab: () => Promise<{ default: ComponentType }>;
}

/** Notification resource types whose link says nothing more, and the view each opens. */
export type NotificationRoutes = Readonly<Record<string, ViewId>>;

/**
 * What a feature hands the app once at start-up: its handlers of realtime
 * events, built from its own query keys (the feature list gives them to the one
 * connection in `app/realtime`), and what it starts with (an outbox, a poster),
 * answering how to take that back.
 */
export interface FeatureRuntime {
  realtime?: RealtimeHandlers;
  start?: () => () => void;
  /** Its sources of the search palette (hooks, hence loaded with the runtime rather than named in the definition). */
  search?: readonly SearchSource[];
  /** Wraps the workspace frame: a context the feature's screens read, work while the workspace is open. */
  frameProvider?: ComponentType<{ children: ReactNode }>;
  /** Shown over the workspace frame while it is open: a prompt, a dialog the feature opens itself. */
  frameOverlays?: readonly ComponentType[];
  /** Its sections of the workspace sidebar. */
  sidebarSections?: readonly SidebarSection[];
  /** A hook answering the organisation's workspaces, for the frame's workspace name (the feature that keeps them offers it). */
  useWorkspaces?: (organisationId: string | null | undefined) => readonly { id: string; name: string }[] | undefined;
  /** Pages it hosts in the settings, in place of the settings' own (the full account page, the company profile). */
  settingsSections?: Partial<Record<HostedSettingsSection, ComponentType>>;
}

/** The settings sections whose pages a feature may host. */
export type HostedSettingsSection = 'account' | 'company' | 'integrations' | 'migration';

/**
 * A feature's own UI state: how it is cleared when the organisation changes (the frame clears it just
 * before the app store's reset). Navigation state stays in the app store, which one navigation updates at once.
 */
export type FeatureStore = OrganisationScopedStore;

/** What the start-up root hands the guest call screen: the join token (empty for the paste-a-link form) and the way out of guest mode. */
export interface GuestScreenProps {
  initialToken: string;
  onExit(): void;
}

/** The guest call screen's module, loaded only when guest mode opens. */
export type GuestScreenLoader = () => Promise<{ default: ComponentType<GuestScreenProps> }>;

/** What the organisation set-up hands the e-mail set-up step: the new organisation and the way on. */
export interface EmailSetupStepProps {
  organisationId: string;
  onComplete(): void;
}

/** The e-mail set-up step's module, loaded only when a new organisation reaches it. */
export type EmailSetupStepLoader = () => Promise<{ default: ComponentType<EmailSetupStepProps> }>;

export interface FeatureDefinition {
  /** The folder name. */
  id: string;
  views: readonly ViewDefinition[];
  navigation?: readonly NavEntry[];
  detailsSections?: readonly DetailsSection[];
  createActions?: readonly CreateActionDefinition[];
  notificationRoutes?: NotificationRoutes;
  /** Its tabs of the help centre. */
  helpTabs?: readonly HelpTabDefinition[];
  /** How links of the feature's records in notifications open its views (built with `linkSegment`, `linkPath`, `LINK_ID`). */
  notificationRules?: readonly NotificationRule[];
  /** Loaded once before the first render, so the definition itself stays as light as its views' list. */
  runtime?: () => Promise<FeatureRuntime>;
  store?: FeatureStore;
  /** The screen of guest mode (one feature offers it): shown instead of the workspace for a meeting link. */
  guestScreen?: GuestScreenLoader;
  /** The last step of creating an organisation, its e-mail server (one feature offers it). */
  emailSetupStep?: EmailSetupStepLoader;
}

/** Names a feature definition; only there for the type check at the definition. */
export function defineFeature<const D extends FeatureDefinition>(definition: D): D {
  return definition;
}
