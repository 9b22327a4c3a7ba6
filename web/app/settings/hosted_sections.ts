import type { ComponentType } from 'react';
import type { HostedSettingsSection } from '../manifest';

/**
 * Sections whose pages belong to other features (company profile,
 * integrations, HR migration, the full profile page) register here; until one
 * does, the settings page shows a short note in its place.
 */
export type HostedSectionId = HostedSettingsSection;

const hosted = new Map<HostedSectionId, ComponentType>();

/** Hosts a section's page; answers the function that takes it back. */
export function registerSettingsSection(id: HostedSectionId, page: ComponentType): () => void {
  hosted.set(id, page);
  return () => {
    if (hosted.get(id) === page) hosted.delete(id);
  };
}

export function hostedSection(id: HostedSectionId): ComponentType | null {
  return hosted.get(id) ?? null;
}
