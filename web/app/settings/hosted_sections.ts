import type { ComponentType } from 'react';

/**
 * Sections whose pages belong to other features (company profile,
 * integrations, HR migration, the full profile page) register here; until one
 * does, the settings page shows a short note in its place.
 */
export type HostedSectionId = 'account' | 'company' | 'integrations' | 'migration';

const hosted = new Map<HostedSectionId, ComponentType>();

export function registerSettingsSection(id: HostedSectionId, page: ComponentType): void {
  hosted.set(id, page);
}

export function hostedSection(id: HostedSectionId): ComponentType | null {
  return hosted.get(id) ?? null;
}
