// What a feature may use to describe itself to the frame.
export {
  defineFeature,
  type FeatureDefinition,
  type ViewDefinition,
  type PageLoader,
  type HelpModule,
  type HelpTabDefinition,
  type NavGroupId,
  type NavItem,
  type NavEntry,
  type DetailsSection,
  type DetailsSectionProps,
  type NotificationRoutes,
  type FeatureRuntime,
  type FeatureStore,
  type CreateActionDefinition,
  type CreateDialogLoader,
  type CreateDialogProps,
  type PaletteEntry,
  type SearchContext,
  type SearchSource,
  type SearchFindings,
  type SearchResult,
  type ServerResultKind,
  type ServerResultKinds,
  type SidebarSection,
  type SidebarSectionProps,
  type HostedSettingsSection,
  type GuestScreenProps,
  type GuestScreenLoader,
  type EmailSetupStepProps,
  type EmailSetupStepLoader,
} from './feature_definition';
export { openCreateDialog, useCreateDialogStore, type CreateKind, type CreateKinds } from './create_dialog_store';
export { HELP_TABS, type HelpTab } from './help_tabs';
export { LINK_ID, linkPath, linkSegment } from './link_patterns';
export type { NotificationRule, NotificationRouteFn } from '../notifications';
export type NoParams = Record<string, never>;
export type { ViewId, ViewParamsByView, ParamsOf, ViewTarget } from '../navigation';
